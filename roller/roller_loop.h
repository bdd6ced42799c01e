// The worker's rolling loop, written once against a small set of actions: the
// Win32 worker passes the real calls, the unit tests a scripted game.
#pragma once

#include <cstdint>
#include <string>

#include "roller/roller_actions.h"
#include "roller/roller_settings.h"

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

// Rolls in batches of 100 until StopRequested is 1 (its last act then, when
// the game shows a reroll and the stop is no close, is one Recall of the kept
// roll, the game brought forward first; never over a better roll whose Store
// was refused, which stays on the game's screen), until a Stored roll reaches
// the goal or the kept roll a batch start recalls already does (the panel
// shows the kept roll from the run's first Recall on), or gives up with the
// setup message when the game window is missing or minimized (at a batch
// start, or seen so at any click), with the unreadable message when no roll
// of a batch could be read, or with the covered message when a window stayed
// over the game's buttons (a refused click changes no roll, best or count).
// Only readable rolls that meet the minimums are Stored. The last four set
// StopRequested themselves; the three with a message raise it before their
// last act, the same Recall as after a stop, so the game shows the kept roll
// while the message is read (or the message says it could not). Returns
// WorkerExitCode.
std::int32_t RunRollerLoop(RollerActions& actions, const RollerSettings& settings);

std::string RunningStatusText(std::int32_t rollsLeft);
std::string PausingStatusText(std::int32_t secondsLeft);
// The seconds the status shows with `restLeftMs` of a rest left: a part of a
// second counts as a whole one, so a rest of 0.5 s reads "...Pausing for 1 seconds...".
std::int32_t PauseSecondsShown(std::int32_t restLeftMs);
std::string BestRollText(std::int32_t total, std::int32_t improvements);
// The heading of a best roll that meets the player's minimums.
std::string BestRollMeetingMinimumsText(std::int32_t total, std::int32_t improvements);
// The heading of a best roll with a score that could not be read, which has
// no total to show: "BEST ROLL ... unreadable (# 0)".
std::string BestRollUnreadableText(std::int32_t improvements);
// A score label's value: " 12", or " ?" for a score that could not be read.
std::string ScoreLabelText(std::int32_t score);
std::string GoalReachedStatusText(std::int32_t total);
// The status when the roll the game keeps already reaches the goal at a batch
// start: "...Kept roll meets goal: 96...".
std::string KeptRollMeetsGoalStatusText(std::int32_t total);
std::string TotalRollsText(std::int64_t totalRolls);
// Names the player's own title when one is set, else the game's.
std::string SetupMessageText(const std::string& ownTitle = {});
std::string UnreadableBatchText();
// What the caption adds once rolls were skipped: " - 3 rolls unreadable, skipped".
std::string UnreadableRollsNote(std::int32_t unreadableRolls);
// What the caption says after a stop whose last Recall was refused:
// " - click Recall in the game to see the kept roll (total 89)", without the
// total when the kept roll could not be read (UnknownKeptTotal).
inline constexpr std::int32_t UnknownKeptTotal = -1;
std::string KeptRollNotRecalledNote(std::int32_t keptTotal);
// What the message of a stop of Kestrane's own adds when its Recall of the
// kept roll could not be made: "The game still shows the last reroll, not the
// roll it keeps: click Recall in the game to bring back the kept roll (total
// 89) before you go on."
std::string KeptRollNotRecalledText(std::int32_t keptTotal);
// What the caption says after a Store refused (a stop during the wait for a
// cover, or the cover itself), in the game's screen order: " - not stored: the
// game shows a better roll, Str 15, Dex 14, Con 13, Int 12, Wis 16, Chr 10
// (total 80); click Store in the game to keep it".
std::string BetterRollNotStoredNote(const AbilityScores& scores);
// What the caption adds while the fast pace was asked for: " - fast pace".
std::string PaceNote(PaceShown pace);
// The main window's caption with that note alone.
std::string PaceCaptionText(PaceShown pace);
