#include "support/roller_test_window.h"

#include <cstdio>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "common/win32_values.h"
#include "roller/game_screen.h"
#include "shell/worker_control.h"
#include "support/wine_test_support.h"

namespace wintest {

namespace {

constexpr char TestWindowClass[] = "KestraneRollerTestWindow";

struct ControlPlace {
    int id;
    const char* className;
    const char* text;
    int x, y, width, height;
};

// Roughly the real panel; the stop button stands where the stop point expects it.
constexpr ControlPlace Controls[] = {
    {IDC_START, "BUTTON", "Start", 15, 15, 190, 25},
    {IDC_STOP, "BUTTON", "Stop", 15, 45, 190, 25},
    {IDC_ABOUT, "BUTTON", "About", 15, 75, 190, 25},
    {IDC_STATUS, "STATIC", "", 15, 110, 190, 18},
    {IDC_BEST, "STATIC", "", 15, 135, 190, 18},
    {IDC_STR, "STATIC", "", 25, 160, 90, 18},
    {IDC_INT, "STATIC", "", 25, 180, 90, 18},
    {IDC_WIS, "STATIC", "", 25, 200, 90, 18},
    {IDC_DEX, "STATIC", "", 115, 160, 90, 18},
    {IDC_CON, "STATIC", "", 115, 180, 90, 18},
    {IDC_CHR, "STATIC", "", 115, 200, 90, 18},
    {IDC_TOTAL, "STATIC", "", 15, 230, 190, 18},
};

void RegisterTestClass() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = TestWindowClass;
    RegisterClassA(&windowClass);  // fails harmlessly when already registered
}

}  // namespace

RollerTestWindow::RollerTestWindow() {
    CopyToFixedBuffer(WindowCaption, WindowCaptionSize, ProgramName);
    CrLf = "\r\n";
    TabChar = "\t";
    RegisterTestClass();
    window_ = CreateWindowExA(0, TestWindowClass, WindowCaption, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                              RollerWindowLeft, RollerWindowTop, RollerWindowWidth, RollerWindowHeight, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    for (const ControlPlace& control : Controls) {
        ControlHandles[control.id] =
            CreateWindowExA(0, control.className, control.text, WS_CHILD | WS_VISIBLE, control.x, control.y,
                            control.width, control.height, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), GetModuleHandleA(nullptr),
                            nullptr);
    }
    PumpMessagesFor(std::chrono::milliseconds(100));
}

RollerTestWindow::~RollerTestWindow() {
    DestroyWindow(window_);
    ControlHandles = ControlHandleTable{};
    PumpMessagesFor(std::chrono::milliseconds(50));
}

std::string RollerTestWindow::Text(int controlId) const { return WindowText(ControlHandles[controlId]); }

namespace {

struct Watch {
    HANDLE done;
    DWORD limitMs;
};

DWORD WINAPI EndProcessUnlessDone(LPVOID parameter) {
    const auto* watch = static_cast<const Watch*>(parameter);
    if (WaitForSingleObject(watch->done, watch->limitMs) == WAIT_TIMEOUT) {
        std::printf("the stop command hung: the worker never ended\n");
        std::fflush(stdout);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    return 0;
}

}  // namespace

void StopRollerWithWatchdog(std::chrono::seconds limit) {
    Watch watch{CreateEventA(nullptr, TRUE, FALSE, nullptr), static_cast<DWORD>(limit.count() * 1000)};
    HANDLE watchdog = CreateThread(nullptr, 0, EndProcessUnlessDone, &watch, 0, nullptr);
    StopRollerCommand();
    SetEvent(watch.done);
    WaitForSingleObject(watchdog, INFINITE);
    CloseHandle(watchdog);
    CloseHandle(watch.done);
}

void RunThreadPumping(LPTHREAD_START_ROUTINE routine, void* parameter) {
    HANDLE thread = CreateThread(nullptr, 0, routine, parameter, 0, nullptr);
    if (!thread) return;
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    CloseHandle(thread);
}

}  // namespace wintest
