// The roller's steps on the game as the real Win32 calls, for every program
// that rolls: Kestrane's worker adds its window's steps to them, the template
// maker uses them as they are. One click, one capture, one clock for both.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include "roller/roller_actions.h"
#include "roller/timer_throttling.h"

// Windows' default timer tick is 15.6 ms, which would stretch Sleep(5),
// Sleep(15) and Sleep(50) to 15.6, 15.6 and 62.5 ms and a reroll from 85 to
// about 110 ms, and each 1 ms poll of the fast pace to a whole tick. A 1 ms
// resolution while rolling keeps the waits as written; it is handed back
// however the rolling ends. Windows 11 would ignore it while the program's
// window is covered by the game, so for as long as it is held the process
// also asks to keep it then.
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

// Acts on GameWindow; shows nothing of its own: the steps that speak to the
// player (labels, captions, messages, the log) do nothing here, and Kestrane's
// worker gives them its window.
class GameActions : public RollerActionsShowingNothing {
public:
    WindowId FindWindowByTitle(const char* title) override;
    void UseGameWindow(WindowId window) override;
    bool IsMinimized(WindowId window) override;
    bool BringToForeground(WindowId window) override;
    void Wait(std::uint32_t milliseconds) override;
    ClickOutcome ClickRecall() override;
    ClickOutcome ClickReroll(double moveNotBeforeMs) override;
    ClickOutcome ClickStore() override;
    void ReadScores(AbilityScores& scores) override;
    double NowMs() override;
    // Whole milliseconds slept, never a spin: on a machine of two cores a
    // spinning roller takes the processor the game needs to redraw.
    void WaitUntilMs(double deadlineMs) override;
    ClickOutcome PressReroll(std::uint32_t moveGapMs, std::uint32_t pressGapMs) override;
    void ReleaseReroll() override;
    void CopyRollPixels(RollPixels& pixels) override;
    void ScoresOfPixels(const RollPixels& pixels, AbilityScores& scores) override;


protected:
    ~GameActions() = default;
};

// GameActions as they are, for a program that only rolls and reads.
class PlainGameActions final : public GameActions {};
