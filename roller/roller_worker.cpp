#include "roller/roller_worker.h"

#include <mmsystem.h>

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
    void ReadScores(AbilityScores& scores) override { ReadMatchedScores(GameWindow, scores); }
    void PointToStopButton() override { ::PointToStopButton(mainWindow_); }
    void SetLabelText(int controlId, const std::string& text) override {
        SetWindowTextA(ControlHandles[controlId], text.c_str());
    }
    void SetTitleText(const std::string& text) override { SetWindowTextA(mainWindow_, text.c_str()); }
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
    const HWND window = static_cast<HWND>(mainWindow);
    const RollerSettings settings = WorkerSettings;
    DWORD exitCode = 0;
    {
        FineTimerResolution timer;
        WorkerActions actions(window);
        exitCode = static_cast<DWORD>(RunRollerLoop(actions, settings));
    }
    PostMessageA(window, WorkerEndedMessage, GetCurrentThreadId(), 0);
    return exitCode;
}
