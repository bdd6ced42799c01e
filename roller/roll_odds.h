// How long a good roll takes: the game's rule (3d6 a score, six scores, a set
// totalling under 75 rolled again) turned into exact chances per roll.
#pragma once

#include <string>
#include <vector>

#include "roller/character_rules.h"
#include "roller/game_screen.h"
#include "roller/roller_settings.h"
#include "templates/pixel_block.h"

// The lowest total the game shows; lower sets are rolled again unseen.
inline constexpr int LowestShownTotal = 75;

// The chance that one roll the game shows totals at least `total`: six plain
// 3d6, or a character's roll under `rules`.
double ChanceOfTotalAtLeast(int total);
double ChanceOfTotalAtLeast(int total, const RollRules& rules);

// The chance that one roll the game shows totals at least `total` and has
// every score at least its minimum (0 sets none), as shown (the race's
// adjustment added). A score rolled again until it lies within its bounds
// takes each value there with the chance 3d6 gives it, divided by the chance
// of the bounds; so each score's 3d6 throws are cut at its bounds and at the
// player's minimum, shifted by the adjustment, convolved, and counted from
// max(total, 75) up over the throws of every shown roll under the same rules.
double ChanceOfRollMeeting(std::int32_t total, const AbilityScores& minimums,
                           const RollRules& rules = PlainRollRules());

// The chance that one roll the game shows under `rules` has `value` in at
// least one of the five scores below Strength, where the template maker
// learns values: counted in whole throws like ChanceOfRollMeeting, so the
// game's reroll of totals under 75 is in it. 0 for a value no score there shows.
double ChanceRollShowsBelowStrength(int value, const RollRules& rules);

// The chance that one roll the game shows under `rules` has none of `values`
// in the five scores below Strength, counted in whole throws the same way.
double ChanceRollAvoidsBelowStrength(ScoreValueSet values, const RollRules& rules);
// The same for each of `sets`, for many at once: what every set shares is
// counted once.
std::vector<double> ChancesRollAvoidsBelowStrength(const std::vector<ScoreValueSet>& sets, const RollRules& rules);

// The chance that a roll is one the player's goal stops at, for the player's
// character: it meets the minimums and reaches the goal (any total when there is none).
double ChanceOfReachingGoal(const RollerSettings& settings);

// Rerolls a second a player can expect before a run has measured its own, with
// a rest of `restMs` between batches: at the normal pace the bound the
// worker's waits allow for whole batches (the table of speeds in
// docs/fast-pace.md shows the same; runs come within a few per cent of it); at
// the fast pace the bench's measured pace, its time beyond the bound kept for
// every reroll whatever the rest.
double PaceRerollsPerSecond(bool fastPace, std::int32_t restMs);

// Rerolls a second of KESTRANE.EXE --fast end to end against the stand-in that
// draws a roll at once, with the default rest: `scripts/bench` measured 26.9
// to 28.7 under Wine here, where the fast pace's waits alone would allow 35.1.
// The fast pace waits for the game's redraw, and the game, not Kestrane, sets
// that wait; the lower end is the one a player should plan with.
inline constexpr double MeasuredFastRerollsPerSecond = 27.0;

// What the Settings dialog says of the goal and minimums as typed: how many
// rolls one that meets them takes, and the expected wait at the pace and the
// rest chosen; a wait of more than a day is said plainly.
std::string GoalOddsText(const RollerSettings& settings);

// What the caption adds while rolling: the chance that a roll beats the best
// so far and meets the minimums, and the wait for one at `rerollsPerSecond`
// (none shown while that is 0, before any pace is measured):
// " - next better roll: 1 in 417, about 45 s".
std::string NextBetterRollNote(double chance, double rerollsPerSecond);

// A percentage to two significant digits without exponent: "2.2 %", "0.000027 %".
std::string PercentText(double percent);

// "52 min", "6.4 h", "3.1 days", "1,520 years": a wait a player can picture.
std::string WaitText(double seconds);

// The chance that one roll the game shows has `value` in at least one of the
// first `areas` of its six scores (all six, or the five below Strength).
inline constexpr int AllSixAreas = 6;
inline constexpr int AreasBelowStrength = 5;
double ChanceRollShows(int value, int areas = AllSixAreas);

// Rerolls until every value 3..18 has shown in the five areas below Strength,
// the screen before the first reroll counting as seen: the template maker's
// collect learns values from those areas only. Computed exactly, by
// inclusion-exclusion over the sets of values a roll avoids:
//   P(more than n rerolls) = sum over non-empty sets S of (-1)^(|S|+1) q(S)^(n+1)
//   mean                   = sum over non-empty sets S of (-1)^(|S|+1) q(S) / (1 - q(S))
// where q(S), the chance that a roll shows no value of S below Strength, is
// counted in whole throws. Doubles carry the alternating sums to about 1e-9.
struct FullFileOdds {
    double meanRerolls = 0;
    long long percentile99Rerolls = 0;  // the fewest rerolls that finish the file 99 times in 100
};
FullFileOdds RerollsToFullFile();

// P(the file is still not full after `rerolls` rerolls).
double ChanceFullFileNotYet(long long rerolls);

// The fewest rerolls after which the file is still not full with a chance below `chance`.
long long RerollsLeavingChanceBelow(double chance);

// "1,220": a count with thousands separated.
std::string CountText(long long count);

// Rerolls a second of the template maker's `collect` against the stand-in
// that redraws at once, as `scripts/bench` measured them here on a quiet
// machine (its figure 7): 11.1 at the normal pace in every run; 84.2 and 97.8
// at the fast pace, which has no fixed waits, so the lower is kept (37.0 with
// the machine fully loaded). A game on a frame clock allows fewer: one redraw
// a frame. Auto and collect learn the game's redraws over their first 100
// rerolls at the normal pace.
inline constexpr double MeasuredCollectRerollsPerSecond = 11.1;
inline constexpr double MeasuredFastCollectRerollsPerSecond = 84.2;
// How long the template maker takes for `rerolls`: at the normal pace
// throughout, or fast after the learning batch.
double CollectSeconds(double rerolls, bool fastPace);

// The one table of speeds in docs/fast-pace.md, in rerolls a second: Kestrane at each pace
// with each rest between batches a player may choose, and the template maker,
// which never rests, at each pace.
std::string SpeedTable();

// The odds table in docs/odds.md: for 85, 90, 95 and 100, the chance per roll, the rolls
// expected per such roll, and how long that many rolls take at
// `rerollsPerSecond`, at `fastRerollsPerSecond`, and at the fast pace with the
// rest between batches cut to `shortRestMs` (`fastShortRestRerollsPerSecond`).
std::string OddsTable(double rerollsPerSecond, double fastRerollsPerSecond, int shortRestMs,
                      double fastShortRestRerollsPerSecond);

// The tables for one character: for totals from 85 to 105 and for Strength 18
// with Constitution 16, the chance per roll, one roll in N, and the wait at
// the normal pace's `rerollsPerSecond` and the fast pace's `fastRerollsPerSecond`.
std::string CharacterOddsText(const Character& character, double rerollsPerSecond, double fastRerollsPerSecond);

// The table of common goals in docs/odds.md (total 90, 95, 100; STR 18 with CON 16)
// for each character in `characters`: one roll in N and the wait for it at
// `fastRerollsPerSecond`.
std::string CommonGoalsTable(const std::vector<Character>& characters, double fastRerollsPerSecond);
