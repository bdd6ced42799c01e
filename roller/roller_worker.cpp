#include "roller/roller_worker.h"

#include <mmsystem.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "common/process_values.h"
#include "common/win32_values.h"
#include "roller/game_input.h"
#include "roller/roller_loop.h"
#include "roller/score_reader.h"

RollerSettings WorkerSettings;

namespace {

HWND AsWindow(WindowId window) { return reinterpret_cast<HWND>(window); }

// The loop's actions as the real Win32 calls.
class WorkerActions final : public RollerActions {
public:
    explicit WorkerActions(HWND mainWindow) : mainWindow_(mainWindow) {}

    WindowId FindWindowByTitle(const char* title) override {
        return reinterpret_cast<WindowId>(FindWindowExA(nullptr, nullptr, nullptr, title));
    }
    void UseGameWindow(WindowId window) override { GameWindow = AsWindow(window); }
    bool IsMinimized(WindowId window) override { return IsIconic(AsWindow(window)) != FALSE; }
    bool BringToForeground(WindowId window) override { return SetForegroundWindow(AsWindow(window)) != FALSE; }
    void Wait(std::uint32_t milliseconds) override { Sleep(milliseconds); }
    void ClickRecall() override { ::ClickRecall(); }
    void ClickReroll() override { ::ClickReroll(); }
    void ClickStore() override { ::ClickStore(); }
    void ReadScores(AbilityScores& scores) override { ReadAbilityScores(GameWindow, scores); }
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
    void PressReroll(std::uint32_t gapMs) override { ::PressReroll(gapMs); }
    void ReleaseReroll() override { ::ReleaseReroll(); }
    void CopyRollPixels(RollPixels& pixels) override { pixels = CaptureScoreBlocks(GameWindow).blocks; }
    void ScoresOfPixels(const RollPixels& pixels, AbilityScores& scores) override { ScoresOfBlocks(pixels, scores); }
    void ShowPace(PaceShown pace) override { SetWindowTextA(mainWindow_, PaceCaptionText(pace).c_str()); }
    void SetLabelText(int controlId, const std::string& text) override {
        SetWindowTextA(ControlHandles[controlId], text.c_str());
    }
    void ShowSetupError(const std::string& message) override {
        SetForegroundWindow(mainWindow_);
        MessageBoxA(mainWindow_, message.c_str(), WindowCaption, MB_ICONERROR);
        SetForegroundWindow(ControlHandles[IDC_START]);
    }

private:
    HWND mainWindow_;
};

// Windows' default timer tick is 15.6 ms, which would stretch Sleep(5),
// Sleep(15) and Sleep(50) to 15.6, 15.6 and 62.5 ms and a reroll from 85 to
// about 110 ms. A 1 ms resolution while the worker runs keeps the waits as
// written; it is handed back however the worker ends.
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
    bool granted_;
};

}  // namespace

DWORD WINAPI RollerWorker(LPVOID mainWindow) {
    FineTimerResolution timer;
    const RollerSettings settings = WorkerSettings;
    WorkerActions actions(static_cast<HWND>(mainWindow));
    const DWORD exitCode = static_cast<DWORD>(RunRollerLoop(actions, settings));
    // The caption names the pace only while one is in use.
    if (settings.fastPace) SetWindowTextA(static_cast<HWND>(mainWindow), WindowCaption);
    return exitCode;
}
