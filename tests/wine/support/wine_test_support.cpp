#include "support/wine_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace wintest {

std::string ExecutableDir() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string full(path, length);
    const auto slash = full.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : full.substr(0, slash);
}

namespace {

void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAA entry{};
    HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            const std::string child = dir + "\\" + name;
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryA(dir.c_str());
}

}  // namespace

ScratchDir::ScratchDir(const std::string& tag) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    path_ = std::string(temp) + "kestrane-" + tag + "-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(GetTickCount64());
    CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchDir::~ScratchDir() { RemoveTree(path_); }

void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// Wine now and then fails to start a process, and says nothing of why; the
// program under test plays no part in that, so the start is tried again.
bool StartProcess(const std::string& commandLine, const std::string& workingDir, bool inheritHandles,
                  STARTUPINFOA& startup, PROCESS_INFORMATION& info) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) Sleep(200);
        std::string mutableLine = commandLine;
        if (CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, inheritHandles ? TRUE : FALSE, 0, nullptr,
                           workingDir.empty() ? nullptr : workingDir.c_str(), &startup, &info)) {
            return true;
        }
    }
    info = PROCESS_INFORMATION{};
    return false;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& commandLine, const std::string& workingDir, int showCommand) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    if (showCommand != NoShowCommand) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showCommand);
    }
    StartProcess(commandLine, workingDir, false, startup, info_);
}

ChildProcess::~ChildProcess() {
    if (!info_.hProcess) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) Terminate();
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

DWORD ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    if (!info_.hProcess) return STILL_ACTIVE;
    if (WaitForSingleObject(info_.hProcess, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
        return STILL_ACTIVE;
    }
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

void ChildProcess::Terminate() {
    if (!info_.hProcess) return;
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 5000);
}

namespace {

// An inheritable file for a child's standard output, deleted when closed.
HANDLE InheritableTempFile() {
    char folder[MAX_PATH] = {};
    char name[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "out", 0, name);
    SECURITY_ATTRIBUTES security{sizeof(security), nullptr, TRUE};
    return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &security, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::string ReadFromStart(HANDLE file) {
    std::string text;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) text.append(buffer, read);
    return text;
}

}  // namespace

ProgramRun RunToExitCapturingOutput(const std::string& commandLine, const std::string& workingDir,
                                    std::chrono::milliseconds timeout) {
    ProgramRun run;
    HANDLE out = InheritableTempFile();
    HANDLE err = InheritableTempFile();
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION info{};
    const bool started = StartProcess(commandLine, workingDir, true, startup, info);
    if (started) {
        if (WaitForSingleObject(info.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0) {
            GetExitCodeProcess(info.hProcess, &run.exitCode);
        } else {
            TerminateProcess(info.hProcess, 1);
            WaitForSingleObject(info.hProcess, 5000);
        }
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    run.out = ReadFromStart(out);
    run.err = ReadFromStart(err);
    if (!started) run.err += "(the test could not start " + commandLine + ")";
    CloseHandle(out);
    CloseHandle(err);
    return run;
}

namespace {

struct WindowQuery {
    const char* className;
    const char* title;
    DWORD processId;
    const std::function<bool(HWND)>* accept;
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<WindowQuery*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (query->processId != 0 && owner != query->processId) return TRUE;
    char buffer[256] = {};
    if (query->className) {
        GetClassNameA(window, buffer, sizeof(buffer));
        if (lstrcmpiA(buffer, query->className) != 0) return TRUE;
    }
    if (query->title) {
        GetWindowTextA(window, buffer, sizeof(buffer));
        if (lstrcmpA(buffer, query->title) != 0) return TRUE;
    }
    if (*query->accept && !(*query->accept)(window)) return TRUE;
    query->found = window;
    return FALSE;
}

}  // namespace

HWND FindTopLevelWindow(const char* className, const char* title, DWORD processId,
                        const std::function<bool(HWND)>& accept) {
    WindowQuery query{className, title, processId, &accept, nullptr};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

HWND WaitForTopLevelWindow(const char* className, const char* title, DWORD processId,
                           std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        if (HWND found = FindTopLevelWindow(className, title, processId)) return found;
        PumpMessagesFor(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return nullptr;
}

std::string WindowText(HWND window) {
    char buffer[4096] = {};
    const int length = GetWindowTextA(window, buffer, sizeof(buffer));
    return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

std::string ControlText(HWND control, std::chrono::milliseconds timeout) {
    char buffer[4096] = {};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(control, WM_GETTEXT, sizeof(buffer), reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL,
                             static_cast<UINT>(timeout.count()), &length)) {
        return {};
    }
    return std::string(buffer, std::min<std::size_t>(length, sizeof(buffer) - 1));
}

bool CloseNextMessageBox(DWORD processId, std::chrono::milliseconds timeout, MessageBoxSeen* seen) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    HWND box = WaitForTopLevelWindow("#32770", nullptr, processId, timeout);
    if (!box) return false;
    // A box exists before its texts are set: they are read once it is shown.
    while (!IsWindowVisible(box) && IsWindow(box) && std::chrono::steady_clock::now() < deadline) {
        PumpMessagesFor(std::chrono::milliseconds(10));
    }
    if (seen) {
        seen->caption = WindowText(box);
        // The message text is the box's static control with identifier 0xFFFF.
        seen->text = WindowText(GetDlgItem(box, 0xFFFF));
    }
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return true;
}

void SaveScreenshot(const std::string& name, std::chrono::milliseconds settle) {
    char folder[MAX_PATH] = {};
    if (GetEnvironmentVariableA("KESTRANE_SCREENSHOTS", folder, MAX_PATH) == 0) return;
    if (settle.count() > 0) PumpMessagesFor(settle);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    std::memcpy(pixels.data(), bits, pixels.size());
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    std::ofstream out(std::string(folder) + "\\" + name + ".bmp", std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
}

bool HeldOpenByOthers(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

void PumpMessagesFor(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    MSG message;
    do {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    } while (std::chrono::steady_clock::now() < deadline);
}

std::string WithoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

}  // namespace wintest
