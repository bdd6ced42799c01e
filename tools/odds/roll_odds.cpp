#include "tools/odds/roll_odds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr int ScoresPerRoll = 6;
constexpr int DicePerScore = 3;
constexpr int DiceCount = ScoresPerRoll * DicePerScore;
constexpr int HighestTotal = DiceCount * 6;

// Ways of throwing each total with 18 six-sided dice, by repeated convolution.
// The largest count (about 1.5e12) fits a double exactly.
std::array<double, HighestTotal + 1> WaysOfEachTotal() {
    std::array<double, HighestTotal + 1> ways{};
    ways[0] = 1;
    for (int die = 0; die < DiceCount; ++die) {
        std::array<double, HighestTotal + 1> next{};
        for (int total = 0; total <= HighestTotal; ++total) {
            if (ways[static_cast<std::size_t>(total)] == 0) continue;
            for (int face = 1; face <= 6 && total + face <= HighestTotal; ++face) {
                next[static_cast<std::size_t>(total + face)] += ways[static_cast<std::size_t>(total)];
            }
        }
        ways = next;
    }
    return ways;
}

double WaysAtLeast(const std::array<double, HighestTotal + 1>& ways, int total) {
    double sum = 0;
    for (int t = std::max(total, 0); t <= HighestTotal; ++t) sum += ways[static_cast<std::size_t>(t)];
    return sum;
}

std::string Format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

}  // namespace

double ChanceOfTotalAtLeast(int total) {
    static const auto ways = WaysOfEachTotal();
    if (total <= LowestShownTotal) return 1.0;
    return WaysAtLeast(ways, total) / WaysAtLeast(ways, LowestShownTotal);
}

std::string PercentText(double percent) {
    // Two significant digits in plain decimals: a player reads 0.000027 % more
    // easily than 2.7e-05 %.
    const int decimals = std::max(0, 1 - static_cast<int>(std::floor(std::log10(percent))));
    char text[64];
    std::snprintf(text, sizeof(text), "%.*f %%", decimals, percent);
    return text;
}

std::string WaitText(double seconds) {
    if (seconds < 60) return Format("%.0f s", seconds);
    if (seconds < 3600) return Format("%.0f min", seconds / 60);
    if (seconds < 48 * 3600) return Format("%.1f h", seconds / 3600);
    return Format("%.1f days", seconds / 86400);
}

std::string OddsTable(double rerollsPerSecond, double fastRerollsPerSecond) {
    std::string table = "| total at least | chance per roll | one roll in | expected wait at " +
                        Format("%.1f", rerollsPerSecond) + " rolls a second | at the fast pace's " +
                        Format("%.1f", fastRerollsPerSecond) + " |\n|---|---|---|---|---|\n";
    for (int total : {85, 90, 95, 100}) {
        const double chance = ChanceOfTotalAtLeast(total);
        const double rolls = 1 / chance;
        table += "| " + std::to_string(total) + " | " + PercentText(chance * 100) + " | " +
                 Format("%.0f", std::round(rolls)) + " | " + WaitText(rolls / rerollsPerSecond) + " | " +
                 WaitText(rolls / fastRerollsPerSecond) + " |\n";
    }
    return table;
}
