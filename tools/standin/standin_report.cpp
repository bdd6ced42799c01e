/*
 * Writes text to standard error when the process has one, else to the console of the process that
 * started it, else to a message box. ReportFailure adds the program label and, when asked, the
 * usage.
 */
#include "tools/standin/standin_report.h"

#include "tools/standin/standin_options.h"

namespace {
constexpr char ProgramLabel[] = "STANDIN";
}  // namespace

void Report(const std::string& text, UINT icon) {
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    bool ownConsoleHandle = false;
    // A GUI program's standard error is often absent or of unknown type; in that case the parent's
    // console is attached and its output opened directly.
    if (error == nullptr || error == INVALID_HANDLE_VALUE || GetFileType(error) == FILE_TYPE_UNKNOWN) {
        error = INVALID_HANDLE_VALUE;
        if (AttachConsole(ATTACH_PARENT_PROCESS)) {
            error = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
            ownConsoleHandle = error != INVALID_HANDLE_VALUE;
        }
    }
    DWORD written = 0;
    const bool toConsole = error != INVALID_HANDLE_VALUE &&
                           WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != FALSE;
    // Only a handle opened here is closed; the process's own standard error is left open.
    if (ownConsoleHandle) CloseHandle(error);
    if (!toConsole) MessageBoxA(nullptr, text.c_str(), "Stand-in game", icon | MB_OK);
}

void ReportFailure(const std::string& message, bool showUsage) {
    std::string text = std::string(ProgramLabel) + ": " + message + "\n";
    if (showUsage) text += std::string(StandinUsage) + "\n";
    Report(text, MB_ICONERROR);
}
