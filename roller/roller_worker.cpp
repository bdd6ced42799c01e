#include "roller/roller_worker.h"

#include <mmsystem.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "common/process_values.h"
#include "common/win32_values.h"
#include "roller/game_input.h"
#include "roller/roller_loop.h"
#include "roller/score_reader.h"
#include "roller/timer_throttling.h"

RollerSettings WorkerSettings;

namespace {

HWND AsWindow(WindowId window) { return reinterpret_cast<HWND>(window); }

// The caption the worker last gave the main window; empty while it is still
// the one the window was made with. Outlives a worker, so that the next run
// puts the plain caption back when it reads the window's DC again.
std::string ShownCaption;

// The loop's actions as the real Win32 calls.
class WorkerActions final : public RollerActions {
public:
    explicit WorkerActions(HWND mainWindow) : mainWindow_(mainWindow) {}

    WindowId FindWindowByTitle(const char* title) override {
        return reinterpret_cast<WindowId>(FindWindowExA(nullptr, nullptr, nullptr, title));
    }
    // A batch start: the first read after it chooses where the batch reads from.
    void UseGameWindow(WindowId window) override {
        GameWindow = AsWindow(window);
        sourceChosen_ = false;
    }
    bool IsMinimized(WindowId window) override { return IsIconic(AsWindow(window)) != FALSE; }
    bool BringToForeground(WindowId window) override { return SetForegroundWindow(AsWindow(window)) != FALSE; }
    void Wait(std::uint32_t milliseconds) override { Sleep(milliseconds); }
    ClickOutcome ClickRecall() override { return ::ClickRecall(); }
    ClickOutcome ClickReroll() override { return ::ClickReroll(); }
    ClickOutcome ClickStore() override { return ::ClickStore(); }
    void ReadScores(AbilityScores& scores) override {
        if (!sourceChosen_) {
            ChooseSourceForBatch();
            sourceChosen_ = true;
        }
        ReadMatchedScores(GameWindow, scores);
    }
    void PointToStopButton() override { ::PointToStopButton(mainWindow_); }
    double NowMs() override {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    // Whole milliseconds slept, never a spin: on a machine of two cores a
    // spinning worker takes the processor the game needs to redraw.
    void WaitUntilMs(double deadlineMs) override {
        const double left = deadlineMs - NowMs();
        if (left > 0) Sleep(static_cast<DWORD>(std::ceil(left)));
    }
    ClickOutcome PressReroll(std::uint32_t moveGapMs, std::uint32_t pressGapMs) override {
        return ::PressReroll(moveGapMs, pressGapMs);
    }
    void ReleaseReroll() override { ::ReleaseReroll(); }
    void CopyRollPixels(RollPixels& pixels) override { pixels = CaptureScoreBlocks(GameWindow).blocks; }
    void ScoresOfPixels(const RollPixels& pixels, AbilityScores& scores) override { ScoresOfBlocks(pixels, scores); }
    void ShowPace(PaceShown pace) override {
        pace_ = pace;
        ShowCaption();
    }
    void ForgetPace() {
        pace_.reset();
        ShowCaption();
    }
    void SetLabelText(int controlId, const std::string& text) override {
        SetWindowTextA(ControlHandles[controlId], text.c_str());
    }
    void ShowUnreadableRolls(std::int32_t count) override {
        unreadableRolls_ = count;
        ShowCaption();
    }
    void ShowErrorMessage(const std::string& message) override {
        SetForegroundWindow(mainWindow_);
        MessageBoxA(mainWindow_, message.c_str(), WindowCaption, MB_ICONERROR);
        SetForegroundWindow(ControlHandles[IDC_START]);
    }
    void AnnounceGoalReached() override {
        SetForegroundWindow(mainWindow_);
        // Flashes until the player brings the window up, should the foreground be refused.
        FLASHWINFO flash{};
        flash.cbSize = sizeof(flash);
        flash.hwnd = mainWindow_;
        flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
        flash.uCount = GoalFlashCount;
        FlashWindowEx(&flash);
        MessageBeep(MB_ICONASTERISK);
    }

private:
    static constexpr UINT GoalFlashCount = 5;

    // When the game's DC shows no picture, the screen is looked at, so first
    // Kestrane moves off the strip: a game that did not come forward would
    // otherwise be judged, and read, through Kestrane's own pixels.
    void ChooseSourceForBatch() {
        coversScores_ = false;
        if (ShowsOneColour(CaptureScoreBlocksFrom(GameWindow, CaptureSource::Window).blocks)) {
            coversScores_ = !MoveClearOfScores();
        }
        source_ = ChooseScoreSource(GameWindow);
        ShowCaption();
    }

    // The caption says where the scores are read from and how many rolls were
    // skipped; it is written only when that changes.
    void ShowCaption() {
        std::string caption = CaptionForSource(WindowCaption, source_, coversScores_);
        if (pace_) caption += PaceNote(*pace_);
        if (unreadableRolls_ > 0) caption += UnreadableRollsNote(unreadableRolls_);
        if (caption != (ShownCaption.empty() ? std::string(WindowCaption) : ShownCaption)) {
            SetWindowTextA(mainWindow_, caption.c_str());
            ShownCaption = caption;
        }
    }

    // Moves the main window off the game's score strip, within the work area
    // of the game's monitor; false when there is no room for that.
    bool MoveClearOfScores() {
        RECT own{};
        RECT game{};
        POINT client{0, 0};
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        if (!GetWindowRect(mainWindow_, &own) || !GetWindowRect(GameWindow, &game) ||
            !ClientToScreen(GameWindow, &client) ||
            !GetMonitorInfoA(MonitorFromWindow(GameWindow, MONITOR_DEFAULTTONEAREST), &monitor)) {
            return false;
        }
        const auto asRect = [](const RECT& r) { return PixelRect{r.left, r.top, r.right, r.bottom}; };
        const auto spot = PlaceClearOf(asRect(own), ScoreStripOnScreen(client.x, client.y), asRect(game),
                                       asRect(monitor.rcWork));
        if (!spot) return false;
        if (spot->x == own.left && spot->y == own.top) return true;
        if (!SetWindowPos(mainWindow_, nullptr, spot->x, spot->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
            return false;
        }
        // What the move uncovers is drawn by the game's own thread, a moment later.
        Sleep(BatchStartWaitMs);
        return true;
    }

    HWND mainWindow_;
    bool sourceChosen_ = false;
    CaptureSource source_ = CaptureSource::Window;
    bool coversScores_ = false;
    std::int32_t unreadableRolls_ = UnreadableRolls;
    std::optional<PaceShown> pace_;
};

// Windows' default timer tick is 15.6 ms, which would stretch Sleep(5),
// Sleep(15) and Sleep(50) to 15.6, 15.6 and 62.5 ms and a reroll from 85 to
// about 110 ms. A 1 ms resolution while the worker runs keeps the waits as
// written; it is handed back however the worker ends. Windows 11 would
// ignore it while Kestrane's window is covered by the game, so for as long as
// it is held the process also asks to keep it then.
class FineTimerResolution {
public:
    FineTimerResolution() : granted_(timeBeginPeriod(FinestPeriodMs) == TIMERR_NOERROR) {}
    ~FineTimerResolution() {
        if (granted_) timeEndPeriod(FinestPeriodMs);
    }
    FineTimerResolution(const FineTimerResolution&) = delete;
    FineTimerResolution& operator=(const FineTimerResolution&) = delete;

private:
    static constexpr UINT FinestPeriodMs = 1;
    TimerResolutionKept keptWhileCovered_;
    bool granted_;
};

}  // namespace

DWORD WINAPI RollerWorker(LPVOID mainWindow) {
    const HWND window = static_cast<HWND>(mainWindow);
    const RollerSettings settings = WorkerSettings;
    DWORD exitCode = 0;
    {
        FineTimerResolution timer;
        WorkerActions actions(window);
        exitCode = static_cast<DWORD>(RunRollerLoop(actions, settings));
        // The caption names the pace only while one is in use.
        if (settings.fastPace) actions.ForgetPace();
    }
    PostMessageA(window, WorkerEndedMessage, GetCurrentThreadId(), 0);
    return exitCode;
}
