#include "roller/game_input.h"

#include <chrono>
#include <string>
#include <utility>

#include "common/win32_values.h"
#include "roller/game_screen.h"
#include "roller/normal_position.h"
#include "roller/precise_wait.h"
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

// The guard's looks at the pixel a press of `steps` goes to; its move is the
// first of the steps.
class GameButtonTarget final : public PressTarget {
public:
    GameButtonTarget(const PointerStep& move, const DesktopMetrics& desktop)
        : move_(move),
          point_(PointerLandingPixel({move.dx, move.dy, move.flags & PointerVirtualDeskFlag}, desktop)) {}

    void MoveOnto() override { SendPointerSteps({move_}); }
    WindowAtButton Look() override { return WindowAtPoint(GameWindow, point_); }
    // Under a window kept on top the game stays below it; any other it rises above.
    void BringGameForward() override { SetForegroundWindow(GameWindow); }
    void Wait(std::uint32_t milliseconds) override { Sleep(milliseconds); }

private:
    PointerStep move_;
    ScreenPoint point_;
};

// Sends the move of `steps` (move, press, release) and the rest only when the
// game is what lies at the point; the press and release carry the same
// absolute position as the move.
ClickOutcome SendGuardedSteps(std::vector<PointerStep> steps, const DesktopMetrics& desktop) {
    GameButtonTarget target(steps.front(), desktop);
    ClickOutcome outcome = ClearButtonForPress(target);
    if (outcome.made) SendPointerSteps({steps.begin() + 1, steps.end()});
    return outcome;
}

ClickOutcome ClickGameButton(std::int32_t buttonX,
                             std::chrono::steady_clock::time_point moveNotBefore = {}) {
    const DesktopMetrics desktop = CurrentDesktopMetrics();
    std::vector<PointerStep> steps =
        GameButtonClickSteps(GameWindowOrigin(GameWindow), buttonX, desktop, WindowDpi(GameWindow));
    WaitUntil(moveNotBefore);
    return SendGuardedSteps(std::move(steps), desktop);
}

std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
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
    return FindGameWindowWith([](const char* title) { return FindWindowExA(nullptr, nullptr, nullptr, title); },
                              ownTitle);
}

namespace {
// The game's own window needs no second call, which halves the cost of a look.
HWND TopLevelWindowAt(ScreenPoint point, HWND game) {
    const HWND at = WindowFromPoint(POINT{point.x, point.y});
    return at != nullptr && at != game ? GetAncestor(at, GA_ROOT) : at;
}
}  // namespace

bool ShowsGameAt(HWND game, ScreenPoint point) { return game != nullptr && TopLevelWindowAt(point, game) == game; }

bool IsGameOwnWindow(HWND game, HWND root) {
    if (game == nullptr || root == nullptr) return false;
    if (root == game) return true;
    for (HWND owner = GetWindow(root, GW_OWNER); owner != nullptr; owner = GetWindow(owner, GW_OWNER)) {
        if (owner == game) return true;
    }
    DWORD gameProcess = 0;
    DWORD rootProcess = 0;
    GetWindowThreadProcessId(game, &gameProcess);
    GetWindowThreadProcessId(root, &rootProcess);
    return gameProcess != 0 && gameProcess == rootProcess;
}

bool ShowsGameOrItsOwnAt(HWND game, ScreenPoint point) {
    return game != nullptr && IsGameOwnWindow(game, TopLevelWindowAt(point, game));
}

bool GameGone(HWND game) { return game == nullptr || !IsWindow(game) || IsIconic(game); }

WindowAtButton WindowAtPoint(HWND game, ScreenPoint point) {
    if (GameGone(game)) {
        WindowAtButton gone;
        gone.game = false;
        gone.gameGone = true;
        return gone;
    }
    RECT client{};
    if (GetClientRect(game, &client) && !ShowsScreenPixelForPixel(client.right, client.bottom)) {
        WindowAtButton unplaced;
        unplaced.game = false;
        unplaced.screenUnplaced = true;
        unplaced.clientWidth = client.right;
        unplaced.clientHeight = client.bottom;
        return unplaced;
    }
    const HWND root = TopLevelWindowAt(point, game);
    if (root == game) return {};
    // Named by its top-level window: a dialog's title, not its OK button's.
    WindowAtButton other;
    other.game = false;
    if (root != nullptr) {
        other.title = TextOf(root);
        other.className = ClassOf(root);
    }
    return other;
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

ClickOutcome ClickStore() { return ClickGameButton(StoreButtonX); }
ClickOutcome ClickRecall() { return ClickGameButton(RecallButtonX); }
ClickOutcome ClickReroll() { return ClickGameButton(RerollButtonX); }
ClickOutcome ClickRerollNotBefore(std::chrono::steady_clock::time_point moveNotBefore) {
    return ClickGameButton(RerollButtonX, moveNotBefore);
}

namespace {
// The release that ends the press under way; worker thread only.
std::vector<PointerStep> PendingRelease;
}  // namespace

ClickOutcome PressReroll(std::uint32_t moveGapMs, std::uint32_t pressGapMs) {
    const DesktopMetrics desktop = CurrentDesktopMetrics();
    std::vector<PointerStep> steps =
        GameButtonPressSteps(GameWindowOrigin(GameWindow), RerollButtonX, desktop, WindowDpi(GameWindow), pressGapMs);
    steps.front().waitMs = moveGapMs;
    const PointerStep release = steps.back();
    steps.pop_back();
    ClickOutcome outcome = SendGuardedSteps(std::move(steps), desktop);
    if (outcome.made) PendingRelease.assign(1, release);
    return outcome;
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
