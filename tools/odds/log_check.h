// The check of a roll log: do the totals Kestrane read come as often as the
// game's rule makes them for the character rolled for? A file that reads some
// value as another shifts them, or shows a score the character never has.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "roller/character_rules.h"

// Seen and expected counts of one total or of a run of neighbouring totals
// pooled until at least MinimumExpectedCount are expected.
struct TotalsBin {
    std::int32_t low = 0;
    std::int32_t high = 0;
    long long seen = 0;
    double expected = 0;
};
inline constexpr double MinimumExpectedCount = 5;

// Below this chance of so large a chi-square from the game's rule, the totals
// do not fit: one log in a thousand from a file that reads right is called wrong.
inline constexpr double FitLevel = 0.001;

struct TotalsCheck {
    long long rolls = 0;
    std::vector<TotalsBin> bins;     // pooled, for the chi-square
    std::vector<TotalsBin> perTotal;  // one a total from the lowest seen (or 75) to 108, for the chart
    double chiSquare = 0;
    int degreesOfFreedom = 0;
    double chance = 1;  // of a chi-square at least this large from the game's rule
    long long belowShown = 0;  // totals under 75, which the game never shows: no fit, however few
    // Rolls with a score the character never shows (a paladin's Charisma
    // under 17): no fit, however few; the first such is described.
    long long beyondCharacter = 0;
    std::string firstBeyondCharacter;
    // "a Human Paladin", or "Human Paladin (600) and Elf Fighter (39)"; empty
    // for totals judged by rules alone.
    std::string rolledFor;
    bool fits = true;
};

// The rolls of one character, as the log names it or as the player says.
struct CharacterRolls {
    Character character;
    std::vector<AbilityScores> rolls;
};

// Totals of readable rolls; fewer than two bins after pooling cannot be judged.
inline constexpr long long FewestRollsToJudge = 100;
// Each character's rolls against that character's odds under the game's
// rules (race bounds, class minimums, the reroll of sets under 75): the
// expected count of a total is the sum over the characters.
TotalsCheck CheckRolls(const std::vector<CharacterRolls>& characters);
// Totals alone, against six plain 3d6 unless told other rules.
TotalsCheck CheckTotals(const std::vector<std::int32_t>& totals, const RollRules& rules = PlainRollRules());

// P(chi-square with `degrees` degrees of freedom >= x).
double ChiSquareTail(double x, int degrees);

// The table of seen and expected counts, the chi-square line and the verdict line.
std::string CheckReport(const TotalsCheck& check);
inline constexpr char FitVerdict[] = "the totals read fit the game's rule";
inline constexpr char MisfitVerdict[] = "the totals read do not fit: check KESTRANE.DAT";

// Both distributions, per total, as an SVG bar chart.
std::string CheckSvg(const TotalsCheck& check);

// `KESTRANE-ODDS.EXE --check FILE [--race NAME] [--class NAME] [--svg PATH]`:
// each line is judged as the character it names, or as `character` when
// given; a line of an older log names none and is judged as the default
// character, a human fighter. 0 when the totals fit, 1 when they do not, 2
// for a log that cannot be read or judged (with `error` saying why).
inline constexpr int TotalsFitExitCode = 0;
inline constexpr int TotalsMisfitExitCode = 1;
inline constexpr int BadLogExitCode = 2;
int CheckLogFile(const std::string& logPath, const std::string& svgPath, std::string& report, std::string& error,
                 const std::optional<Character>& character = std::nullopt);
