// The worker's rolling loop, written once against a small set of actions: the
// Win32 worker passes the real calls, the unit tests a scripted game.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "roller/game_screen.h"
#include "roller/roll_log.h"
#include "roller/roller_settings.h"
#include "templates/pixel_block.h"

// An opaque top-level window handle; 0 is none.
using WindowId = std::uintptr_t;

inline constexpr std::int32_t BatchSize = 100;
// The default rest, in the whole seconds its status counts down from.
inline constexpr std::int32_t PauseSeconds = DefaultRestMs / 1000;
inline constexpr std::int32_t PauseTicksPerSecond = 50;
inline constexpr std::uint32_t PauseTickMs = 20;
inline constexpr std::uint32_t BatchStartWaitMs = 50;
inline constexpr std::int32_t WorkerExitCode = 1;

// Rerolls of all completed batches, improvements found, and rerolls skipped as
// unreadable; written by the worker alone and never reset.
extern std::int64_t TotalRolls;
extern std::int32_t ImprovementCount;
extern std::int32_t UnreadableRolls;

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
    virtual void ClickRecall() = 0;
    virtual void ClickReroll() = 0;
    virtual void ClickStore() = 0;
    // The six scores as matched: 19 for every area that matches no template.
    virtual void ReadScores(AbilityScores& scores) = 0;
    virtual void PointToStopButton() = 0;
    // The fast pace's steps; the normal pace never calls them.
    virtual double NowMs() = 0;  // a steady clock
    virtual void WaitUntilMs(double deadlineMs) = 0;
    // Move onto Reroll, wait `moveGapMs`, press, wait `pressGapMs`; ReleaseReroll ends the click.
    virtual void PressReroll(std::uint32_t moveGapMs, std::uint32_t pressGapMs) = 0;
    virtual void ReleaseReroll() = 0;
    virtual void CopyRollPixels(RollPixels& pixels) = 0;
    // The six scores of a copy, 19 for any that matches no template; no wait.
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
    // Brings the tool forward, shows the error until it is closed, then hands
    // the foreground to the start button.
    virtual void ShowErrorMessage(const std::string& message) = 0;
    // Tells a player who is away that the goal was reached: the tool comes to
    // the front, its taskbar button flashes, the notification sound plays.
    virtual void AnnounceGoalReached() = 0;

protected:
    ~RollerActions() = default;
};

// The game's window: by the player's own title when one is set, else by the
// game's own title, else by the add-on's; 0 when none is open. `findByTitle`
// takes a title and gives a WindowId.
template <class FindByTitle>
WindowId FindGameWindowWith(FindByTitle&& findByTitle, const std::string& ownTitle = {}) {
    if (!ownTitle.empty()) return findByTitle(ownTitle.c_str());
    const WindowId game = findByTitle(GameTitle);
    return game != 0 ? game : findByTitle(GameTitleAddOn);
}

// Rolls in batches of 100 until StopRequested is 1, until a Stored roll reaches
// the goal, or gives up with the setup message when the game window is missing
// or minimized, or with the unreadable message when no roll of a batch could be
// read. Only readable rolls that meet the minimums are Stored. The last three
// set StopRequested themselves. Returns WorkerExitCode.
std::int32_t RunRollerLoop(RollerActions& actions, const RollerSettings& settings);

std::string RunningStatusText(std::int32_t rollsLeft);
std::string PausingStatusText(std::int32_t secondsLeft);
// The seconds the status shows with `restLeftMs` of a rest left: a part of a
// second counts as a whole one, so a rest of 0.5 s reads "...Pausing for 1 seconds...".
std::int32_t PauseSecondsShown(std::int32_t restLeftMs);
std::string BestRollText(std::int32_t total, std::int32_t improvements);
// The heading of a best roll that meets the player's minimums.
std::string BestRollMeetingMinimumsText(std::int32_t total, std::int32_t improvements);
std::string GoalReachedStatusText(std::int32_t total);
std::string TotalRollsText(std::int64_t totalRolls);
// Names the player's own title when one is set, else the game's.
std::string SetupMessageText(const std::string& ownTitle = {});
std::string UnreadableBatchText();
// What the caption adds once rolls were skipped: " - 3 rolls unreadable, skipped".
std::string UnreadableRollsNote(std::int32_t unreadableRolls);
// What the caption adds while the fast pace was asked for: " - fast pace".
std::string PaceNote(PaceShown pace);
// The main window's caption with that note alone.
std::string PaceCaptionText(PaceShown pace);
