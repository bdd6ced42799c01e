#include "tools/odds/roll_odds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Ways of throwing each total, counted exactly another way than the program:
// the 216 throws of one 3d6 score enumerated, then six scores added in integers.
std::vector<std::uint64_t> WaysOfEachTotal() {
    std::vector<std::uint64_t> ways(109, 0);
    ways[0] = 1;
    for (int score = 0; score < 6; ++score) {
        std::vector<std::uint64_t> next(109, 0);
        for (std::size_t total = 0; total + 18 < ways.size(); ++total) {
            for (int a = 1; a <= 6; ++a)
                for (int b = 1; b <= 6; ++b)
                    for (int c = 1; c <= 6; ++c) next[total + static_cast<std::size_t>(a + b + c)] += ways[total];
        }
        ways = next;
    }
    return ways;
}

std::uint64_t WaysAtLeast(int total) {
    static const auto ways = WaysOfEachTotal();
    std::uint64_t sum = 0;
    for (std::size_t t = static_cast<std::size_t>(total); t < ways.size(); ++t) sum += ways[t];
    return sum;
}

TEST(RollOdds, ChancesFollowTheGamesRuleOfRollingAgainUnder75) {
    for (int total = 75; total <= 108; ++total) {
        const double expected = static_cast<double>(WaysAtLeast(total)) / static_cast<double>(WaysAtLeast(75));
        EXPECT_NEAR(ChanceOfTotalAtLeast(total) / expected, 1.0, 1e-12) << "total " << total;
    }
    EXPECT_EQ(ChanceOfTotalAtLeast(60), 1.0) << "no shown roll is under 75";
    EXPECT_NEAR(ChanceOfTotalAtLeast(108) * static_cast<double>(WaysAtLeast(75)), 1.0, 1e-9) << "eighteen sixes: one way";
}

TEST(RollOdds, WaitsReadAsAPlayerWouldSayThem) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{4.6, "5 s"}, {59, "59 s"}, {60, "1 min"}, {3137, "52 min"}, {3600, "1.0 h"},
                 {47 * 3600, "47.0 h"}, {48 * 3600, "2.0 days"}, {399000, "4.6 days"}};
    for (const auto& c : cases) EXPECT_EQ(WaitText(c.seconds), c.text) << c.seconds;
}

TEST(RollOdds, PercentagesKeepTwoSignificantDigitsWithoutExponent) {
    const struct {
        double percent;
        const char* text;
    } cases[] = {{100, "100 %"}, {2.196, "2.2 %"}, {0.1317, "0.13 %"}, {0.003452, "0.0035 %"}, {2.723e-5, "0.000027 %"}};
    for (const auto& c : cases) EXPECT_EQ(PercentText(c.percent), c.text) << c.percent;
}

TEST(RollOdds, TableHasOneRowPerTotalWithItsExpectedWait) {
    const std::string table = OddsTable(10.0, 20.0);
    EXPECT_NE(table.find("| 95 | 0.0035 % | 28967 | 48 min | 24 min |"), std::string::npos) << table;
    EXPECT_NE(table.find("at 10.0 rolls a second | at the fast pace's 20.0 |"), std::string::npos) << table;
    EXPECT_NE(table.find("| 85 | "), std::string::npos);
    EXPECT_NE(table.find("| 100 | "), std::string::npos);
}

}  // namespace
