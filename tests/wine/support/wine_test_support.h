// Helpers for the Windows-side tests: processes, windows and files, the way a
// user's desktop has them.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace wintest {

// Folder of the running test program (the build folder, where the .exe files are).
std::string ExecutableDir();

// A fresh, empty folder under the system temp folder, removed by the destructor.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadFileBytes(const std::string& path);

// Console text without the carriage returns the C runtime adds.
std::string WithoutCarriageReturns(std::string text);

// A started process; the destructor ends it (by its handle) if it still runs.
// A show command of NoShowCommand leaves it out of the start-up information.
inline constexpr int NoShowCommand = -1;
class ChildProcess {
public:
    ChildProcess(const std::string& commandLine, const std::string& workingDir, int showCommand = NoShowCommand);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return info_.hProcess != nullptr; }
    DWORD id() const { return info_.dwProcessId; }
    // The exit code, or STILL_ACTIVE when it has not ended within the timeout.
    DWORD WaitForExit(std::chrono::milliseconds timeout);
    void Terminate();

private:
    PROCESS_INFORMATION info_{};
};

// Runs a console program to its end with its standard output and error caught
// (in files, so a chatty program cannot block on a full pipe). The exit code
// is STILL_ACTIVE when it did not end within the timeout; it is ended then.
struct ProgramRun {
    DWORD exitCode = STILL_ACTIVE;
    std::string out;
    std::string err;
};
ProgramRun RunToExitCapturingOutput(const std::string& commandLine, const std::string& workingDir,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(30));

// The first top-level window of that class and title (either may be null) that
// belongs to the process and that `accept` (when given) takes; null when none.
// A process id of 0 accepts any process.
HWND FindTopLevelWindow(const char* className, const char* title, DWORD processId,
                        const std::function<bool(HWND)>& accept = {});

// Polls FindTopLevelWindow until a window shows up; null after the timeout.
HWND WaitForTopLevelWindow(const char* className, const char* title, DWORD processId,
                           std::chrono::milliseconds timeout);

// Waits for a message box (class #32770) of the process, reads its text and
// caption, and closes it with OK. False when none appeared in time.
struct MessageBoxSeen {
    std::string caption;
    std::string text;
};
bool CloseNextMessageBox(DWORD processId, std::chrono::milliseconds timeout, MessageBoxSeen* seen = nullptr);

std::string WindowText(HWND window);
// The text of a control that keeps it in its own process (an edit's), where
// GetWindowText from here would not ask for it. Asked with a timeout, as that
// process may be busy; empty when it does not answer in time.
std::string ControlText(HWND control, std::chrono::milliseconds timeout = std::chrono::milliseconds(500));

// Writes the whole screen as a BMP file when the environment names a folder in
// KESTRANE_SCREENSHOTS (for a person to look at), after pumping for `settle` so
// the windows have painted; does nothing otherwise, and waits for nothing.
void SaveScreenshot(const std::string& name, std::chrono::milliseconds settle = {});

// True while another process holds the file open so that nobody may read it.
bool HeldOpenByOthers(const std::string& path);

// Pumps this thread's messages for the given time, so its own windows paint and answer.
void PumpMessagesFor(std::chrono::milliseconds duration);

}  // namespace wintest
