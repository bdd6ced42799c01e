// The check of a roll log: do the totals Kestrane read come as often as the
// game's rule makes them? A file that reads some value as another shifts them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "roller/character_rules.h"

// Seen and expected counts of one total or, at the tails, of a run of totals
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
    bool fits = true;
};

// Totals of readable rolls; fewer than two bins after pooling cannot be judged.
inline constexpr long long FewestRollsToJudge = 100;
// Against six plain 3d6 unless told the character's rules.
TotalsCheck CheckTotals(const std::vector<std::int32_t>& totals, const RollRules& rules = PlainRollRules());

// P(chi-square with `degrees` degrees of freedom >= x).
double ChiSquareTail(double x, int degrees);

// The table of seen and expected counts, the chi-square line and the verdict line.
std::string CheckReport(const TotalsCheck& check);
inline constexpr char FitVerdict[] = "the totals read fit the game's rule";
inline constexpr char MisfitVerdict[] = "the totals read do not fit: check KESTRANE.DAT";

// Both distributions, per total, as an SVG bar chart.
std::string CheckSvg(const TotalsCheck& check);

// `tools/odds --check FILE [--svg PATH]`: 0 when the totals fit, 1 when they
// do not, 2 for a log that cannot be read or judged (with `error` saying why).
inline constexpr int TotalsFitExitCode = 0;
inline constexpr int TotalsMisfitExitCode = 1;
inline constexpr int BadLogExitCode = 2;
int CheckLogFile(const std::string& logPath, const std::string& svgPath, std::string& report, std::string& error);
