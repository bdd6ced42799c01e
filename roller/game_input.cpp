#include "roller/game_input.h"

#include <chrono>

#include "common/win32_values.h"
#include "roller/game_screen.h"
#include "roller/normal_position.h"
#include "roller/precise_wait.h"
#include "roller/roller_loop.h"
#include "roller/roller_pace.h"

static_assert(PointerMoveFlags == (MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE));
static_assert(PointerPressFlags == (MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE));
static_assert(PointerReleaseFlags == (MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE));
static_assert(PointerVirtualDeskFlag == MOUSEEVENTF_VIRTUALDESK);

HWND GameWindow = nullptr;

namespace {

// Each wait counts from the start of its step, so the time a synthesized event
// takes is part of the gap to the next one, and a click lasts its written 80 ms.
void SendPointerSteps(const std::vector<PointerStep>& steps) {
    for (const PointerStep& step : steps) {
        const auto stepStart = std::chrono::steady_clock::now();
        if (step.flags != 0) mouse_event(step.flags, static_cast<DWORD>(step.dx), static_cast<DWORD>(step.dy), 0, 0);
        if (step.waitMs != 0) WaitUntil(stepStart + std::chrono::milliseconds(step.waitMs));
    }
}

// Where the work area of the window's monitor starts, from the monitor's corner
// (0, 0 where no taskbar stands at the top or the left). A minimized window
// counts on the monitor of its normal position.
ScreenPoint WorkAreaOffset(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return {0, 0};
    return {monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top};
}

void ClickGameButton(std::int32_t buttonX) {
    SendPointerSteps(
        GameButtonClickSteps(GameWindowOrigin(GameWindow), buttonX, CurrentDesktopMetrics(), WindowDpi(GameWindow)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// Looked up at run time so that Kestrane still starts on Windows 7 and 8.
GetDpiForWindowFunction GetDpiForWindowIfPresent() {
    static const GetDpiForWindowFunction function = [] {
        HMODULE user32 = GetModuleHandleA("user32.dll");
        FARPROC found = user32 ? GetProcAddress(user32, "GetDpiForWindow") : nullptr;
        return reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(found));
    }();
    return function;
}

}  // namespace

HWND FindGameWindow(const std::string& ownTitle) {
    return reinterpret_cast<HWND>(FindGameWindowWith(
        [](const char* title) { return reinterpret_cast<WindowId>(FindWindowExA(nullptr, nullptr, nullptr, title)); },
        ownTitle));
}

ScreenPoint GameWindowOrigin(HWND window) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(window, &placement)) return {0, 0};
    const ScreenPoint normal{placement.rcNormalPosition.left, placement.rcNormalPosition.top};
    const bool toolWindow = (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    return NormalPositionOnScreen(normal, WorkAreaOffset(window), toolWindow);
}

DesktopMetrics CurrentDesktopMetrics() {
    return {GetSystemMetrics(SM_CXSCREEN),        GetSystemMetrics(SM_CYSCREEN),
            GetSystemMetrics(SM_XVIRTUALSCREEN),  GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::uint32_t WindowDpi(HWND window) {
    const GetDpiForWindowFunction getDpi = GetDpiForWindowIfPresent();
    return getDpi ? getDpi(window) : 0;
}

void ClickStore() { ClickGameButton(StoreButtonX); }
void ClickRecall() { ClickGameButton(RecallButtonX); }
void ClickReroll() { ClickGameButton(RerollButtonX); }

namespace {
// The release that ends the press under way; worker thread only.
std::vector<PointerStep> PendingRelease;
}  // namespace

void PressReroll(std::uint32_t moveGapMs, std::uint32_t pressGapMs) {
    std::vector<PointerStep> steps = GameButtonPressSteps(GameWindowOrigin(GameWindow), RerollButtonX,
                                                          CurrentDesktopMetrics(), WindowDpi(GameWindow), pressGapMs);
    steps.front().waitMs = moveGapMs;
    PendingRelease.assign(steps.end() - 1, steps.end());
    steps.pop_back();
    SendPointerSteps(steps);
}

void ReleaseReroll() {
    SendPointerSteps(PendingRelease);
    PendingRelease.clear();
}

void PointToStopButton(HWND mainWindow) {
    SetForegroundWindow(mainWindow);
    Sleep(WaitBeforeStopPointMs);
    SendPointerSteps(StopButtonPointSteps(GameWindowOrigin(mainWindow), CurrentDesktopMetrics()));
    // Asked from the worker thread; the platform may refuse both for another
    // thread's window, which leaves the pointer on the button all the same.
    SetForegroundWindow(ControlHandles[IDC_STOP]);
    SetFocus(ControlHandles[IDC_STOP]);
}
