// A stand-in for the program's start, for tests that need a process of their own.
//
//   template_load_probe            loads KESTRANE.DAT from the current directory the
//                                  way the main window does: from its window
//                                  procedure, then runs a message loop. Exits with
//                                  the WM_QUIT code: 9 when the loader gave up, 0
//                                  when it built a table.
//   template_load_probe hold PATH  opens PATH for reading with no sharing and keeps
//                                  it open until it is ended (at most a minute).
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "common/process_values.h"
#include "templates/pixel_block.h"
#include "templates/template_file.h"

namespace {

constexpr UINT LoadNowMessage = WM_APP + 1;
constexpr int CannotOpenExitCode = 2;
constexpr DWORD LongestHoldMs = 60000;
constexpr ULONGLONG SharingWaitMs = 10000;

LRESULT CALLBACK ProbeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == LoadNowMessage) {
        LoadTemplates(window, WindowCaption);
        // A missing file has posted its own quit code; only a load that made a
        // table ends the probe with 0.
        if (TemplateTable) PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The tests see the hold by opening the file themselves, again and again: an
// open of theirs that comes first is waited out, not taken for a failure.
int HoldFileOpen(const char* path) {
    const ULONGLONG deadline = GetTickCount64() + SharingWaitMs;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (;;) {
        file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION) break;
        if (GetTickCount64() >= deadline) break;
        Sleep(1);
    }
    if (file == INVALID_HANDLE_VALUE) return CannotOpenExitCode;
    Sleep(LongestHoldMs);
    CloseHandle(file);
    return 0;
}

int RunLoader(HINSTANCE instance) {
    CopyToFixedBuffer(WindowCaption, WindowCaptionSize, ProgramName);

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ProbeWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "KestraneTemplateLoadProbe";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                  nullptr, nullptr, instance, nullptr);
    PostMessageA(window, LoadNowMessage, 0, 0);

    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (__argc == 3 && std::strcmp(__argv[1], "hold") == 0) return HoldFileOpen(__argv[2]);
    return RunLoader(instance);
}
