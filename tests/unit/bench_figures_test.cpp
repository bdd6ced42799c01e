/*
 * Checks the pure helpers of the bench tool, with no game running: parsing arguments into
 * BenchOptions, the generated roll sequences, the timing summary and the two verdicts, the time
 * bounds derived from RollerWaits, reading the rolls-left count from status text, and parsing a
 * machine cpu line. Each test compares against worked numbers. The parse tests reuse one
 * BenchOptions in places, so they depend on two rules: a successful parse starts again from the
 * defaults, and a failed parse leaves the object untouched.
 */
#include "tools/bench/bench_figures.h"

#include <gtest/gtest.h>

#include <set>

#include "roller/roller_loop.h"

namespace {

// Defaults are 30 clicks and 3 batches, flags may come in any order, and a count with leading
// zeros such as "007" reads as 7. The bounds taken here (1 and 1000 clicks, 3 and 50 batches) are
// the edges that the rejection test steps just past.
TEST(BenchOptions, AcceptsClickAndBatchCountsInRangeAndSkipStop) {
    struct Case {
        std::vector<std::string> args;
        int clicks;
        int batches;
        bool skipStop;
    };
    const Case cases[] = {
        {{}, 30, 3, false},
        {{"--clicks", "1"}, 1, 3, false},
        {{"--skip-stop", "--clicks", "1000"}, 1000, 3, true},
        {{"--clicks", "007"}, 7, 3, false},
        {{"--batches", "3"}, 30, 3, false},
        {{"--batches", "50", "--clicks", "2"}, 2, 50, false},
    };
    for (const Case& c : cases) {
        BenchOptions options;
        std::string error;
        // ASSERT rather than EXPECT, so a failed parse stops before its fields are compared, and
        // the error text is printed with the failure.
        ASSERT_TRUE(ParseBenchOptions(c.args, options, error)) << error;
        EXPECT_EQ(options.clicks, c.clicks);
        EXPECT_EQ(options.batches, c.batches);
        EXPECT_EQ(options.skipStop, c.skipStop);
    }
}

// The same options object is parsed again and again. A later parse must not carry values over from
// an earlier one: after "--slow-paint 3" the paces set just before read 0, and empty arguments
// clear everything.
TEST(BenchOptions, FastPaceOptions) {
    BenchOptions options;
    std::string error;
    ASSERT_TRUE(ParseBenchOptions({"--skip-fast", "--decisions", "10000"}, options, error)) << error;
    EXPECT_TRUE(options.skipFast);
    EXPECT_EQ(options.decisionRolls, 10000);
    ASSERT_TRUE(ParseBenchOptions({"--two-part", "3", "--batches", "4"}, options, error)) << error;
    EXPECT_EQ(options.twoPartPasses, 3);
    EXPECT_EQ(options.batches, 4);
    ASSERT_TRUE(ParseBenchOptions({"--paces", "2"}, options, error)) << error;
    EXPECT_EQ(options.pacesPasses, 2);
    ASSERT_TRUE(ParseBenchOptions({"--slow-paint", "3"}, options, error)) << error;
    EXPECT_EQ(options.slowPaintPasses, 3);
    EXPECT_EQ(options.pacesPasses, 0);
    ASSERT_TRUE(ParseBenchOptions({}, options, error));
    EXPECT_FALSE(options.skipFast);
    EXPECT_EQ(options.decisionRolls, 0);
    EXPECT_EQ(options.twoPartPasses, 0);
    EXPECT_EQ(options.pacesPasses, 0);
}

// The accepted ranges follow from the edges: clicks 1..1000, batches 3..50, decisions
// 1000..100000, two-part 1..20, paces 1..5. A flag with no value is named by the flag itself; any
// other bad token is named in quotes. 4294967326 is 2^32 + 30, so if the parser cut it to 32 bits
// it would pass as 30.
TEST(BenchOptions, RejectsBadArgumentsNamingThemAndLeavesOptionsAlone) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case cases[] = {
        {{"--clicks"}, "--clicks"},
        {{"--clicks", "0"}, "'0'"},
        {{"--clicks", "1001"}, "'1001'"},
        {{"--clicks", "-5"}, "'-5'"},
        {{"--clicks", "12x"}, "'12x'"},
        {{"--clicks", "4294967326"}, "'4294967326'"},
        {{"--clicks", ""}, "''"},
        {{"--batches"}, "--batches"},
        {{"--batches", "2"}, "'2'"},  // fewer than three whole batches
        {{"--batches", "51"}, "'51'"},
        {{"--skip-stop", "--bogus"}, "'--bogus'"},
        {{"30"}, "'30'"},
        {{"--decisions"}, "--decisions"},
        {{"--decisions", "999"}, "'999'"},
        {{"--decisions", "100001"}, "'100001'"},
        {{"--decisions", "1000000"}, "'1000000'"},
        {{"--two-part"}, "--two-part"},
        {{"--two-part", "0"}, "'0'"},
        {{"--two-part", "21"}, "'21'"},
        {{"--paces", "0"}, "'0'"},
        {{"--paces", "6"}, "'6'"},
    };
    for (const Case& c : cases) {
        BenchOptions options;
        // Clicks are preset to a value the parser never sets by default, so any write by a failed
        // parse shows up. skipStop must also stay false in "--skip-stop --bogus", where the good
        // flag comes before the bad token.
        options.clicks = 5;
        std::string error;
        EXPECT_FALSE(ParseBenchOptions(c.args, options, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_EQ(options.clicks, 5);
        EXPECT_FALSE(options.skipStop);
    }
}

// Forty rolls must keep every score in range and change every area from one roll to the next.
// Across the run, each area must also show 16 distinct values.
TEST(BenchRolls, EachRollChangesEveryAreaAndEveryValueComesUp) {
    const std::vector<AbilityScores> rolls = BenchRolls(40);
    ASSERT_EQ(rolls.size(), 40u);
    std::set<std::int32_t> seen[AbilityCount];
    for (std::size_t roll = 0; roll < rolls.size(); ++roll) {
        for (std::size_t area = 0; area < AbilityCount; ++area) {
            const std::int32_t score = rolls[roll][area];
            EXPECT_GE(score, LowestScore);
            EXPECT_LE(score, HighestScore);
            if (roll > 0) {
                EXPECT_NE(score, rolls[roll - 1][area]) << "roll " << roll << " area " << area;
            }
            seen[area].insert(score);
        }
    }
    for (const auto& values : seen) EXPECT_EQ(values.size(), 16u);
}

// The median comes from the sorted values. An even count averages the middle two: 1, 2, 3, 4 gives
// (2 + 3) / 2 = 2.5. An empty list gives a count of 0 and a worst of 0.
TEST(SummarizeTimings, MedianOfOddAndEvenCountsAndTheWorst) {
    const TimingSummary odd = SummarizeTimings({30.0, 10.0, 20.0});
    EXPECT_EQ(odd.count, 3u);
    EXPECT_DOUBLE_EQ(odd.median, 20.0);
    EXPECT_DOUBLE_EQ(odd.worst, 30.0);

    const TimingSummary even = SummarizeTimings({4.0, 1.0, 3.0, 2.0});
    EXPECT_DOUBLE_EQ(even.median, 2.5);
    EXPECT_DOUBLE_EQ(even.worst, 4.0);

    const TimingSummary none = SummarizeTimings({});
    EXPECT_EQ(none.count, 0u);
    EXPECT_DOUBLE_EQ(none.worst, 0.0);
}

// The limit is exclusive: a value equal to it already counts as OVER.
TEST(VerdictUnder, ALimitReachedIsOver) {
    EXPECT_STREQ(VerdictUnder(49.9, 50.0), "ok");
    EXPECT_STREQ(VerdictUnder(50.0, 50.0), "OVER");
    EXPECT_STREQ(VerdictUnder(80.0, 50.0), "OVER");
}

// The floor is inclusive, the opposite of VerdictUnder: reaching it exactly is ok.
TEST(VerdictAtLeast, AFloorReachedIsOk) {
    EXPECT_STREQ(VerdictAtLeast(0.97, 0.97), "ok");
    EXPECT_STREQ(VerdictAtLeast(25.0, 20.0), "ok");
    EXPECT_STREQ(VerdictAtLeast(0.969, 0.97), "UNDER");
}

// The worker's waits: 80 ms per click, 5 after a read, 2 x 50 at a batch start,
// 75 for the stop point, 2 s of pause.
constexpr RollerWaits WrittenWaits{80, 5, 100, 75, 2000};

// With the written waits, one batch costs 100 + 80 + 5 = 185 at the start, 100 rerolls of 80 + 5,
// then 75 + 80 + 5 = 160 at the end, plus 2000 of pause, for 10845 ms. Each store adds one click
// of 80.
TEST(BatchesBoundMs, SumsTheWaitsOfWholeBatchesAndEachStore) {
    struct Case {
        int batches;
        int stores;
        double boundMs;
    };
    const Case cases[] = {
        // 185 at the start, 100 x 85, 160 at the end, 2,000 of pause: 10.845 s, 9.2 rerolls a second.
        {1, 0, 10845},
        {1, 7, 10845 + 7 * 80},
        {3, 12, 3 * 10845 + 12 * 80},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(BatchesBoundMs(WrittenWaits, c.batches, c.stores), c.boundMs)
            << c.batches << " batches, " << c.stores << " stores";
    }
    // 100 rerolls in 10.845 s is about 9.22 a second.
    EXPECT_NEAR(100 / (BatchesBoundMs(WrittenWaits, 1, 0) / 1000), 9.22, 0.005);

    // Each wait counts where it is spent: a click three times a batch besides the rerolls, a read likewise.
    EXPECT_DOUBLE_EQ(BatchesBoundMs({1, 0, 0, 0, 0}, 1, 2), 102 + 2);
    EXPECT_DOUBLE_EQ(BatchesBoundMs({0, 1, 0, 0, 0}, 1, 2), 102);
    // The batch-start, stop-point and pause waits count once per batch, so 2 batches give 6.
    // Stores add only clicks, so the 5 stores add nothing here.
    EXPECT_DOUBLE_EQ(BatchesBoundMs({0, 0, 1, 1, 1}, 2, 5), 6);
}

}  // namespace

// The same arguments must give the same sequence. No roll may equal the one before it. The pair
// with equal totals but swapped areas must occur over a thousand times, and after the first
// thousand rolls a roll totalling 18 must be followed by one of 97 or more at least five times.
TEST(DecisionRolls, KeepTheTrapsAmongRealRollsAndNeverRepeatARoll) {
    const std::vector<AbilityScores> rolls = DecisionRolls(10000, 3);
    ASSERT_EQ(rolls.size(), 10000u);
    EXPECT_EQ(rolls, DecisionRolls(10000, 3));
    int trapPairs = 0;
    int lateImprovements = 0;
    for (std::size_t i = 1; i < rolls.size(); ++i) {
        EXPECT_NE(rolls[i], rolls[i - 1]) << "roll " << i << " repeats the one before: a fast click would look lost";
        const bool mixedTotals108 = rolls[i - 1] == AbilityScores{5, 5, 5, 18, 18, 18} &&
                                    rolls[i] == AbilityScores{18, 18, 18, 5, 5, 5};
        trapPairs += mixedTotals108;
        lateImprovements += i > 1000 && RollTotalOf(rolls[i - 1]) == 18 && RollTotalOf(rolls[i]) >= 97;
    }
    EXPECT_GT(trapPairs, 1000);
    EXPECT_GE(lateImprovements, 5);
}

// A count is read only from the running text, and -1 marks no count. Pausing text, a missing
// number and a missing closing part all give -1, so a real 0 stays apart from failure.
TEST(RollsLeftInStatus, ReadsTheCountOnlyFromTheRunningText) {
    EXPECT_EQ(RollsLeftInStatus(RunningStatusText(99)), 99);
    EXPECT_EQ(RollsLeftInStatus(RunningStatusText(5)), 5);
    EXPECT_EQ(RollsLeftInStatus(RunningStatusText(0)), 0);
    EXPECT_EQ(RollsLeftInStatus(PausingStatusText(2)), -1);
    EXPECT_EQ(RollsLeftInStatus("...Running ( rolls)..."), -1);
    EXPECT_EQ(RollsLeftInStatus("...Running ( 12 rolls)"), -1);
}

// The batch's own waits are 100 + 2 x 85 + 75 + 2000 = 2345 ms, and 100 fast rerolls of 5 ms add
// 500 ms. That makes 2845 ms per 100 rerolls, about 35.1 a second.
TEST(FastRerollsPerSecondBound, TakesTheBatchsOwnWaitsAndFastRerolls) {
    // 100 + 2 x 85 + 75 + 2000 ms of the batch's own waits, 100 rerolls of 5 ms.
    EXPECT_DOUBLE_EQ(FastRerollCycleMs(), 5);
    EXPECT_DOUBLE_EQ(FastRerollsPerSecondBound(TheWorkersWaits()), 100 / 2.845);
}

// Busy sums fields 1, 2, 3, 6, 7 and 8, here 100 + 2 + 30 + 6 + 7 + 8 = 153. Total adds fields 4
// and 5 (5000 and 40), giving 5193. Fields 9 and 10 count in neither.
TEST(ParseMachineCpuLine, CountsAllButIdleIowaitAndGuest) {
    MachineCpuTicks ticks;
    ASSERT_TRUE(ParseMachineCpuLine("cpu  100 2 30 5000 40 6 7 8 90 9", ticks));
    EXPECT_EQ(ticks.busy, 100 + 2 + 30 + 6 + 7 + 8);
    EXPECT_EQ(ticks.total, 100 + 2 + 30 + 5000 + 40 + 6 + 7 + 8);
    // An old kernel's four fields.
    ASSERT_TRUE(ParseMachineCpuLine("cpu 1 2 3 4", ticks));
    EXPECT_EQ(ticks.busy, 6);
    EXPECT_EQ(ticks.total, 10);

    // Each rejected line must leave the ticks from the last good parse: a per-core line, a
    // non-number, fewer than four fields, an empty line and another key.
    const MachineCpuTicks before = ticks;
    for (const char* line : {"cpu0 1 2 3 4 5", "cpu 1 2 x 4", "cpu 1 2 3", "", "intr 5 6 7 8"}) {
        EXPECT_FALSE(ParseMachineCpuLine(line, ticks)) << line;
        EXPECT_EQ(ticks.busy, before.busy) << line;
    }
}
