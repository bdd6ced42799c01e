#include "support/wine_test_support.h"

#include <gtest/gtest.h>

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

ChildProcess::ChildProcess(const std::string& commandLine, const std::string& workingDir, int showCommand) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    if (showCommand != NoShowCommand) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showCommand);
    }
    std::string mutableLine = commandLine;
    if (!CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingDir.empty() ? nullptr : workingDir.c_str(), &startup, &info_)) {
        info_ = PROCESS_INFORMATION{};
    }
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

bool CloseNextMessageBox(DWORD processId, std::chrono::milliseconds timeout, MessageBoxSeen* seen) {
    HWND box = WaitForTopLevelWindow("#32770", nullptr, processId, timeout);
    if (!box) return false;
    if (seen) {
        seen->caption = WindowText(box);
        // The message text is the box's static control with identifier 0xFFFF.
        seen->text = WindowText(GetDlgItem(box, 0xFFFF));
    }
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return true;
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

}  // namespace wintest
