// The steps the worker's loop and its reroll pace take in the world, each one
// platform call: the Win32 worker passes the real calls, the unit tests a
// scripted game. Below both, so that they use it and not each other.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "roller/click_guard.h"
#include "roller/game_screen.h"
#include "roller/roll_log.h"
#include "templates/pixel_block.h"

// An opaque top-level window handle; 0 is none.
using WindowId = std::uintptr_t;

// The raw pixels of the six score areas, from one copy, as change detection sees them.
using RollPixels = std::array<PixelBlock, AbilityCount>;

// Which pace the window's caption names while the worker runs with the fast pace asked for.
enum class PaceShown { Learning, Fast, Normal };

// What the loop does to the world. Each call maps to one platform step.
class RollerActions {
public:
    virtual WindowId FindWindowByTitle(const char* title) = 0;
    // Makes `window` the one that the clicks and reads act on.
    virtual void UseGameWindow(WindowId window) = 0;
    virtual bool IsMinimized(WindowId window) = 0;
    // False when the window refused the foreground.
    virtual bool BringToForeground(WindowId window) = 0;
    virtual void Wait(std::uint32_t milliseconds) = 0;
    // Each click is made only on the game: refused, with nothing sent, when
    // another window stayed over the button (see roller/click_guard.h).
    virtual ClickOutcome ClickRecall() = 0;
    // The move onto Reroll comes no sooner than `moveNotBeforeMs` on NowMs's
    // clock (0: at once). Where the button lies now is worked out before that
    // wait, so the working out takes none of the click's time.
    virtual ClickOutcome ClickReroll(double moveNotBeforeMs) = 0;
    virtual ClickOutcome ClickStore() = 0;
    // The six scores as matched: UnmatchedScore for every area that matches no template.
    virtual void ReadScores(AbilityScores& scores) = 0;
    virtual void PointToStopButton() = 0;
    // The pace's steps: every pace copies the strip to see the game's redraw;
    // only the learning and the fast pace press and release Reroll themselves.
    virtual double NowMs() = 0;  // a steady clock
    virtual void WaitUntilMs(double deadlineMs) = 0;
    // Move onto Reroll, wait `moveGapMs`, press, wait `pressGapMs`; ReleaseReroll
    // ends the click, and is called only after a press that was made.
    virtual ClickOutcome PressReroll(std::uint32_t moveGapMs, std::uint32_t pressGapMs) = 0;
    virtual void ReleaseReroll() = 0;
    virtual void CopyRollPixels(RollPixels& pixels) = 0;
    // The six scores of a copy, UnmatchedScore for any that matches no template; no wait.
    virtual void ScoresOfPixels(const RollPixels& pixels, AbilityScores& scores) = 0;
    virtual void ShowPace(PaceShown pace) = 0;
    virtual void SetLabelText(int controlId, const std::string& text) = 0;
    // A roll read after a reroll, as judged, and what the loop did with it.
    virtual void LogRoll(const JudgedRoll& roll, RollOutcome outcome) = 0;
    // The chance that a roll beats the best so far and meets the minimums, told
    // when that best is set, with the rerolls made since the loop began.
    virtual void ShowNextBetterRoll(double chance, std::int64_t rerollsThisRun) = 0;
    // Tells the player, in the main window's caption, how many rolls were skipped as unreadable.
    virtual void ShowUnreadableRolls(std::int32_t count) = 0;
    // After a stop whose last Recall was refused: the game still shows another
    // roll, so the player is told to click Recall there to see the kept one.
    virtual void ShowKeptRollNotRecalled(std::int32_t keptTotal) = 0;
    // After a Store that was refused: the game still shows this better roll,
    // which one click on the game's Store keeps.
    virtual void ShowBetterRollNotStored(const AbilityScores& scores) = 0;
    // Brings the tool forward, shows the error until it is closed, then hands
    // the foreground to the start button.
    virtual void ShowErrorMessage(const std::string& message) = 0;
    // Tells a player who is away that the goal was reached: the tool comes to
    // the front, its taskbar button flashes, the notification sound plays.
    virtual void AnnounceGoalReached() = 0;

protected:
    ~RollerActions() = default;
};

// For a program that rolls with no window of the player's to speak to (the
// template maker, the tests' scripted games): every step that would tell the
// player something does nothing.
class RollerActionsShowingNothing : public RollerActions {
public:
    void PointToStopButton() override {}
    void ShowPace(PaceShown) override {}
    void SetLabelText(int, const std::string&) override {}
    void LogRoll(const JudgedRoll&, RollOutcome) override {}
    void ShowNextBetterRoll(double, std::int64_t) override {}
    void ShowUnreadableRolls(std::int32_t) override {}
    void ShowKeptRollNotRecalled(std::int32_t) override {}
    void ShowBetterRollNotStored(const AbilityScores&) override {}
    void ShowErrorMessage(const std::string&) override {}
    void AnnounceGoalReached() override {}

protected:
    ~RollerActionsShowingNothing() = default;
};
