// How long a good roll takes: the game's rule (3d6 a score, six scores, a set
// totalling under 75 rolled again) turned into exact chances per roll.
#pragma once

#include <string>

// The lowest total the game shows; lower sets are rolled again unseen.
inline constexpr int LowestShownTotal = 75;

// The chance that one roll the game shows totals at least `total`.
double ChanceOfTotalAtLeast(int total);

// A percentage to two significant digits without exponent: "2.2 %", "0.000027 %".
std::string PercentText(double percent);

// "52 min", "6.4 h", "3.1 days": a wait a player can picture.
std::string WaitText(double seconds);

// The README's table: for 85, 90, 95 and 100, the chance per roll, the rolls
// expected per such roll, and how long that many rolls take at
// `rerollsPerSecond` and at `fastRerollsPerSecond`.
std::string OddsTable(double rerollsPerSecond, double fastRerollsPerSecond);
