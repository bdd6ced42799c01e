#include "tools/standin/standin_rolls.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Exact distribution of the sum of n six-sided dice, index = sum.
std::vector<double> DiceSumDistribution(int dice) {
    // Probabilities are built by convolution. It starts with a sum of 0 at probability 1, and each
    // die spreads every sum's weight evenly over sum+1 to sum+6, growing the vector by 6. One die
    // gives indices 1 to 6 at 1/6 each, and 18 dice give indices 0 to 108.
    std::vector<double> sums = {1.0};
    for (int die = 0; die < dice; ++die) {
        std::vector<double> next(sums.size() + 6, 0.0);
        for (std::size_t sum = 0; sum < sums.size(); ++sum) {
            for (int face = 1; face <= 6; ++face) next[sum + static_cast<std::size_t>(face)] += sums[sum] / 6.0;
        }
        sums = next;
    }
    return sums;
}

// The mean and deviation are those of 18d6 restricted to totals of at least MinimumRollTotal, so
// the sums are divided by the kept weight rather than by 1.
TEST(StandinRolls, TotalsFollowEighteenDiceCutOffBelow75) {
    // Six 3d6 rolled again while under 75: the total is 18d6 given that it is at least 75.
    const std::vector<double> eighteenDice = DiceSumDistribution(18);
    double weight = 0, weightedSum = 0, weightedSquares = 0;
    for (std::size_t total = MinimumRollTotal; total < eighteenDice.size(); ++total) {
        weight += eighteenDice[total];
        weightedSum += eighteenDice[total] * static_cast<double>(total);
        weightedSquares += eighteenDice[total] * static_cast<double>(total * total);
    }
    const double expectedMean = weightedSum / weight;
    const double deviation = std::sqrt(weightedSquares / weight - expectedMean * expectedMean);

    constexpr int rolls = 60000;
    // A fixed seed makes the run repeatable, so the statistical checks below cannot flake.
    std::mt19937 generator(20261212);
    double sum = 0;
    // The start value 1000 is above any reachable total, since six 3d6 scores total at most 108.
    std::int32_t lowestTotal = 1000;
    // Scores run from 3 to 18, so 19 slots let each score index its own count.
    std::array<int, 19> scoreCounts{};
    for (int i = 0; i < rolls; ++i) {
        const StandinRoll roll = RollAbilities(generator, false);
        const std::int32_t total = RollTotalOf(roll.scores);
        lowestTotal = std::min(lowestTotal, total);
        sum += total;
        for (std::int32_t score : roll.scores) {
            ASSERT_GE(score, 3);
            ASSERT_LE(score, 18);
            ++scoreCounts[static_cast<std::size_t>(score)];
        }
        EXPECT_EQ(roll.strengthPercentile, 0);
    }
    EXPECT_GE(lowestTotal, MinimumRollTotal);
    EXPECT_EQ(lowestTotal, MinimumRollTotal) << "75 itself is a common total and must be kept";
    // Five standard errors of the mean: a wrong die or cut-off moves it much further.
    const double mean = sum / rolls;
    // The tolerance is five standard errors: the deviation divided by the square root of 60000,
    // times 5.
    EXPECT_NEAR(mean, expectedMean, 5 * deviation / std::sqrt(double{rolls})) << "expected " << expectedMean;
    // The cut-off is on the set, not on each score: a single 3 still turns up.
    EXPECT_GT(scoreCounts[3], 0);
    EXPECT_GT(scoreCounts[18], 0);
}

// With the fighter flag, only a Strength of 18 gets a percentile from 1 to 100, where 100 stands
// for 00. Every other Strength keeps 0.
TEST(StandinRolls, FighterStrengthOf18GetsAPercentileFrom01To00) {
    std::mt19937 generator(7);
    int eighteens = 0;
    bool sawOne = false, sawHundred = false;
    for (int i = 0; i < 40000; ++i) {
        const StandinRoll roll = RollAbilities(generator, true);
        if (roll.scores[Strength] != 18) {
            ASSERT_EQ(roll.strengthPercentile, 0) << "strength " << roll.scores[Strength];
            continue;
        }
        ++eighteens;
        ASSERT_GE(roll.strengthPercentile, 1);
        ASSERT_LE(roll.strengthPercentile, 100);
        sawOne = sawOne || roll.strengthPercentile == 1;
        sawHundred = sawHundred || roll.strengthPercentile == 100;
    }
    // Requiring more than 500 eighteens in 40000 rolls makes the checks for percentiles 1 and 100
    // meaningful.
    EXPECT_GT(eighteens, 500);
    EXPECT_TRUE(sawOne);
    EXPECT_TRUE(sawHundred);
}

StandinRoll Roll(AbilityScores scores, int percentile = 0) {
    StandinRoll roll;
    roll.scores = scores;
    roll.strengthPercentile = percentile;
    return roll;
}

TEST(StandinGame, PlaysTheScriptThenRollsAtRandom) {
    StandinGame game;
    // The two scripted rolls are played first, and the first one shown is also the kept roll. A
    // JournalLine gives the event word, then the shown scores, then the kept ones.
    StartGame(game, {Roll({3, 4, 5, 6, 7, 8}), Roll({18, 9, 9, 9, 9, 9}, 100)}, 11, false);
    EXPECT_EQ(game.shown, Roll({3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(game.kept, game.shown) << "the first roll is the kept roll";
    EXPECT_EQ(JournalLine("start", game), "start shown 3 4 5 6 7 8 kept 3 4 5 6 7 8");

    // A Reroll changes only the shown roll. Percentile 100 is written as 18/00, and a Recall
    // brings the kept roll back.
    RerollGame(game);
    EXPECT_EQ(JournalLine("reroll", game), "reroll shown 18/00 9 9 9 9 9 kept 3 4 5 6 7 8");
    RecallGame(game);
    EXPECT_EQ(game.shown, Roll({3, 4, 5, 6, 7, 8}));

    // Past the script: random rolls, which obey the game's cut-off.
    for (int i = 0; i < 20; ++i) {
        RerollGame(game);
        EXPECT_GE(RollTotalOf(game.shown.scores), MinimumRollTotal);
    }
    // A Store makes the shown roll the kept one. Later Rerolls leave it alone until a Recall shows
    // it again.
    StoreGame(game);
    const StandinRoll stored = game.shown;
    RerollGame(game);
    RerollGame(game);
    EXPECT_EQ(game.kept, stored);
    RecallGame(game);
    EXPECT_EQ(game.shown, stored);
}

// Only the Recall that brings the kept roll back over a Reroll or a Store,
// or the first of all, is the one --recall-late-ms answers late.
TEST(StandinGame, TheFirstRecallOfABatchIsTheFirstAfterARerollOrAStore) {
    // FirstRecallOfBatch is true at the start and false after a Recall. It becomes true again
    // after a Reroll, or after a Store even when a Recall came before it.
    StandinGame game;
    StartGame(game, {}, 5, false);
    EXPECT_TRUE(FirstRecallOfBatch(game)) << "the first of all";
    RecallGame(game);
    EXPECT_FALSE(FirstRecallOfBatch(game)) << "a Recall made again";
    RerollGame(game);
    EXPECT_TRUE(FirstRecallOfBatch(game));
    RecallGame(game);
    RerollGame(game);
    StoreGame(game);
    EXPECT_TRUE(FirstRecallOfBatch(game)) << "after a Store";
}

// Equal seeds must give identical rolls step by step. A different seed must differ at least once
// among the eleven rolls compared.
TEST(StandinGame, SameSeedSameRollsOtherSeedOtherRolls) {
    StandinGame first, second, third;
    StartGame(first, {}, 99, true);
    StartGame(second, {}, 99, true);
    StartGame(third, {}, 100, true);
    bool thirdDiffers = first.shown != third.shown;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(first.shown, second.shown);
        RerollGame(first);
        RerollGame(second);
        RerollGame(third);
        thirdDiffers = thirdDiffers || first.shown != third.shown;
    }
    EXPECT_TRUE(thirdDiffers);
}

// A percentile below 10 is padded to two digits, so 5 is written as 18/05.
TEST(StandinGame, JournalWritesPercentilesWithTwoDigits) {
    StandinGame game;
    StartGame(game, {Roll({18, 10, 11, 12, 13, 14}, 5)}, 1, true);
    EXPECT_EQ(JournalLine("store", game), "store shown 18/05 10 11 12 13 14 kept 18/05 10 11 12 13 14");
}

}  // namespace
