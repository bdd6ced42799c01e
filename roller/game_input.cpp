#include "roller/game_input.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "common/process_values.h"
#include "common/win32_values.h"
#include "roller/game_screen.h"
#include "roller/normal_position.h"
#include "roller/precise_wait.h"
#include "roller/roller_pace.h"
#include "roller/score_reader.h"
#include "templates/screen_layout.h"
#include "templates/template_file.h"

static_assert(PointerMoveFlags == (MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE));
static_assert(PointerPressFlags == (MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE));
static_assert(PointerReleaseFlags == (MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE));
static_assert(PointerVirtualDeskFlag == MOUSEEVENTF_VIRTUALDESK);

HWND GameWindow = nullptr;

namespace {

thread_local void (*ClickWaitHook)() = nullptr;
// A quarter of the guard's look interval: what the hook answers is seen soon enough.
constexpr long long ClickWaitSliceMs = 25;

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
// first of the steps. The screen must still be where the point was worked out.
class GameButtonTarget final : public PressTarget {
public:
    GameButtonTarget(const PointerStep& move, const DesktopMetrics& desktop, const ScreenPlacement& placement)
        : move_(move),
          point_(PointerLandingPixel({move.dx, move.dy, move.flags & PointerVirtualDeskFlag}, desktop)),
          placement_(placement) {}

    void MoveOnto() override { SendPointerSteps({move_}); }
    WindowAtButton Look() override { return WindowAtPoint(GameWindow, point_, placement_); }
    // Under a window kept on top the game stays below it; any other it rises above.
    void BringGameForward() override { SetForegroundWindow(GameWindow); }
    // In slices, so that a thread with a window of its own answers it meanwhile
    // (SetClickWaitHook); a stop that comes then ends the wait.
    void Wait(std::uint32_t milliseconds) override {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
            if (ClickWaitHook) ClickWaitHook();
            if (StopSeen()) return;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count() + 1;
            Sleep(static_cast<DWORD>(std::min<long long>(left, ClickWaitSliceMs)));
        }
    }

private:
    PointerStep move_;
    ScreenPoint point_;
    ScreenPlacement placement_;
};

// Sends the move of `steps` (move, press, release) and the rest only when the
// game is what lies at the point; the press and release carry the same
// absolute position as the move.
ClickOutcome SendGuardedSteps(std::vector<PointerStep> steps, const DesktopMetrics& desktop,
                              const ScreenPlacement& placement) {
    GameButtonTarget target(steps.front(), desktop, placement);
    ClickOutcome outcome = ClearButtonForPress(target);
    if (outcome.made) SendPointerSteps({steps.begin() + 1, steps.end()});
    return outcome;
}

// The client origin less the window's outer corner: the title bar and border.
ScreenPoint WindowFrame(HWND window) {
    RECT outer{};
    POINT client{0, 0};
    if (!GetWindowRect(window, &outer) || !ClientToScreen(window, &client)) return {0, 0};
    return {client.x - outer.left, client.y - outer.top};
}

enum class GameButton { Store, Recall, Reroll };

// Where the button shows, from the window's outer corner: at a taught
// layout's client point, or at the 640x480 screen's fixed one, which pixel
// for pixel serves as it is, with no call to the system.
ScreenPoint ButtonOffset(const ScreenPlacement& placement, GameButton button) {
    if (TaughtLayout) {
        const LayoutPoint& point = button == GameButton::Store    ? TaughtLayout->store
                                   : button == GameButton::Recall ? TaughtLayout->recall
                                                                  : TaughtLayout->reroll;
        const ScreenPoint frame = WindowFrame(GameWindow);
        return {frame.x + point.x, frame.y + point.y};
    }
    const std::int32_t buttonX = button == GameButton::Store    ? StoreButtonX
                                 : button == GameButton::Recall ? RecallButtonX
                                                                : RerollButtonX;
    const ScreenPoint fixed{buttonX, GameButtonY};
    return placement.PixelForPixel() ? fixed : ButtonOffsetThrough(placement, fixed, WindowFrame(GameWindow));
}

ClickOutcome UnplacedOutcome(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {false, {}, false, false, true, client.right, client.bottom};
}

// Each try works out the point through the placement of the moment; a client
// seen at another size at the look refuses that press, and the screen is
// placed again for one more try. A screen that cannot be placed is clicked nowhere.
// The loaded file's pictures must be what this screen shows: a roll read
// against pictures of another look would never match, and a batch would roll
// on reading nothing.
template <class MakeSteps, class Send>
ClickOutcome ClickThroughPlacement(MakeSteps&& makeSteps, Send&& send) {
    std::optional<ScreenPlacement> placement = GameScreenPlacement(GameWindow);
    // A screen not found before (not drawn yet, or shown otherwise then) is looked for once more.
    if (!placement) placement = PlaceGameScreenAgain(GameWindow);
    for (int tries = 0;; ++tries) {
        if (!placement) return GameGone(GameWindow) ? ClickOutcome{false, {}, false, true} : UnplacedOutcome(GameWindow);
        const ShownScreenSize shown{placement->ShownWidth(), placement->ShownHeight(), placement->sharp};
        if (TemplatesMadeAt && !PicturesServe(*TemplatesMadeAt, shown)) {
            ClickOutcome refused;
            refused.made = false;
            refused.otherScreenSize = true;
            refused.madeAt = *TemplatesMadeAt;
            refused.shownNow = shown;
            return refused;
        }
        const ClickOutcome outcome = send(makeSteps(*placement), *placement);
        if (!outcome.screenUnplaced || tries > 0) return outcome;
        placement = PlaceGameScreenAgain(GameWindow);
    }
}

ClickOutcome ClickGameButton(GameButton button, std::chrono::steady_clock::time_point moveNotBefore = {}) {
    const DesktopMetrics desktop = CurrentDesktopMetrics();
    return ClickThroughPlacement(
        [&](const ScreenPlacement& placement) {
            return GameButtonClickSteps(GameWindowOrigin(GameWindow), ButtonOffset(placement, button), desktop,
                                        WindowDpi(GameWindow));
        },
        [&](std::vector<PointerStep> steps, const ScreenPlacement& placement) {
            WaitUntil(moveNotBefore);
            return SendGuardedSteps(std::move(steps), desktop, placement);
        });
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

void SetClickWaitHook(void (*hook)()) { ClickWaitHook = hook; }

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

WindowAtButton WindowAtPoint(HWND game, ScreenPoint point, const ScreenPlacement& placement) {
    if (GameGone(game)) {
        WindowAtButton gone;
        gone.game = false;
        gone.gameGone = true;
        return gone;
    }
    RECT client{};
    if (GetClientRect(game, &client) &&
        (client.right != placement.clientWidth || client.bottom != placement.clientHeight)) {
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

ClickOutcome ClickStore() { return ClickGameButton(GameButton::Store); }
ClickOutcome ClickRecall() { return ClickGameButton(GameButton::Recall); }
ClickOutcome ClickReroll() { return ClickGameButton(GameButton::Reroll); }
ClickOutcome ClickRerollNotBefore(std::chrono::steady_clock::time_point moveNotBefore) {
    return ClickGameButton(GameButton::Reroll, moveNotBefore);
}

namespace {
// The release that ends the press under way; worker thread only.
std::vector<PointerStep> PendingRelease;
}  // namespace

ClickOutcome PressReroll(std::uint32_t moveGapMs, std::uint32_t pressGapMs) {
    const DesktopMetrics desktop = CurrentDesktopMetrics();
    PointerStep release;
    ClickOutcome outcome = ClickThroughPlacement(
        [&](const ScreenPlacement& placement) {
            std::vector<PointerStep> steps =
                GameButtonPressSteps(GameWindowOrigin(GameWindow), ButtonOffset(placement, GameButton::Reroll), desktop,
                                     WindowDpi(GameWindow), pressGapMs);
            steps.front().waitMs = moveGapMs;
            release = steps.back();
            steps.pop_back();
            return steps;
        },
        [&](std::vector<PointerStep> steps, const ScreenPlacement& placement) {
            return SendGuardedSteps(std::move(steps), desktop, placement);
        });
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
