#include "tools/odds/log_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <array>
#include <random>

#include "roller/roll_log.h"
#include "tools/standin/standin_rolls.h"

namespace {

// Rolls of the stand-in's dice, as a file whose 12 and 13 were swapped would
// read them when `swapTwelveAndThirteen`.
std::vector<AbilityScores> StandinRolls(int count, bool swapTwelveAndThirteen) {
    std::mt19937 generator(20261213);
    std::vector<AbilityScores> rolls;
    for (int i = 0; i < count; ++i) {
        AbilityScores scores = RollAbilities(generator, false).scores;
        if (swapTwelveAndThirteen) {
            for (std::int32_t& score : scores) {
                if (score == 12 || score == 13) score = 25 - score;
            }
        }
        rolls.push_back(scores);
    }
    return rolls;
}

std::vector<std::int32_t> TotalsOf(const std::vector<AbilityScores>& rolls) {
    std::vector<std::int32_t> totals;
    for (const AbilityScores& scores : rolls) totals.push_back(RollTotalOf(scores));
    return totals;
}

// The stand-in's rolls for a race and class, over many rolls, against the
// exact odds of that character; and a roller that raised a low score to its
// bound instead of rolling it again, which the same check must tell apart.
TEST(LogCheck, StandinRollsForACharacterFitItsOddsAndRaisingInsteadOfRerollingDoesNot) {
    const Character characters[] = {{Race::Human, CharacterClass::Ranger},
                                     {Race::Elf, CharacterClass::Mage},
                                     {Race::Dwarf, CharacterClass::Fighter},
                                     {Race::Halfling, CharacterClass::Thief}};
    for (const Character& character : characters) {
        SCOPED_TRACE(CharacterText(character));
        const RollRules rules = RollRulesOf(character);
        std::mt19937 generator(20261214);
        std::vector<std::int32_t> totals;
        std::array<int, AbilityCount> lowest{}, highest{};
        lowest.fill(100);
        for (int i = 0; i < 100000; ++i) {
            const StandinRoll roll = RollAbilities(generator, rules);
            totals.push_back(RollTotalOf(roll.scores));
            for (std::size_t a = 0; a < roll.scores.size(); ++a) {
                lowest[a] = std::min(lowest[a], roll.scores[a]);
                highest[a] = std::max(highest[a], roll.scores[a]);
            }
            ASSERT_EQ(roll.strengthPercentile > 0, rules.warrior && roll.scores[Strength] == 18);
        }
        const TotalsCheck check = CheckTotals(totals, rules);
        EXPECT_TRUE(check.fits) << CheckReport(check);
        EXPECT_FALSE(CheckTotals(totals).fits) << "plain 3d6 must not fit a character's rolls";
        // Every score reaches both ends of what the character can show: an
        // elf's Dexterity 19 and a dwarf's Charisma 2 among them.
        for (int a = 0; a < AbilityCount; ++a) {
            const auto i = static_cast<std::size_t>(a);
            EXPECT_EQ(lowest[i], ShownFloors(character)[i]) << AbilityNames[i];
            EXPECT_EQ(highest[i], ShownRange(character.race, static_cast<Ability>(a)).highest) << AbilityNames[i];
        }
    }

    const RollRules ranger = RollRulesOf({Race::Human, CharacterClass::Ranger});
    std::mt19937 generator(20261215);
    std::vector<std::int32_t> raised;
    while (raised.size() < 100000) {
        AbilityScores scores{};
        for (std::size_t a = 0; a < scores.size(); ++a) {
            const int rolled = RollDie(generator) + RollDie(generator) + RollDie(generator);
            scores[a] = std::clamp(rolled, ranger.rolled[a].lowest, ranger.rolled[a].highest);
        }
        if (RollTotalOf(scores) >= MinimumRollTotal) raised.push_back(RollTotalOf(scores));
    }
    EXPECT_FALSE(CheckTotals(raised, ranger).fits) << CheckReport(CheckTotals(raised, ranger));
}

TEST(LogCheck, ChiSquareTailMatchesKnownQuantiles) {
    const struct {
        double x;
        int degrees;
        double tail;
    } cases[] = {{3.841459, 1, 0.05}, {10.827566, 1, 0.001}, {18.307038, 10, 0.05}, {43.772972, 30, 0.05},
                 {59.703059, 30, 0.001}, {2.705543, 1, 0.1}};
    for (const auto& c : cases) EXPECT_NEAR(ChiSquareTail(c.x, c.degrees) / c.tail, 1.0, 1e-5) << c.x;
}

TEST(LogCheck, StandinRollsFitAndAFileWithTwelveAndThirteenSwappedDoesNot) {
    const TotalsCheck fair = CheckTotals(TotalsOf(StandinRolls(200000, false)));
    EXPECT_TRUE(fair.fits) << CheckReport(fair);
    const TotalsCheck swapped = CheckTotals(TotalsOf(StandinRolls(200000, true)));
    EXPECT_FALSE(swapped.fits) << CheckReport(swapped);

    // The tails are pooled until each expects at least five; the bins cover every roll.
    for (const TotalsCheck* check : {&fair, &swapped}) {
        long long seen = 0;
        double expected = 0;
        for (const TotalsBin& bin : check->bins) {
            EXPECT_GE(bin.expected, MinimumExpectedCount) << bin.low;
            seen += bin.seen;
            expected += bin.expected;
        }
        EXPECT_EQ(seen, 200000);
        EXPECT_NEAR(expected, 200000, 1e-6);
        EXPECT_EQ(check->degreesOfFreedom, static_cast<int>(check->bins.size()) - 1);
    }
    EXPECT_NE(CheckReport(fair).find("\nthe totals read fit the game's rule\n"), std::string::npos);
    EXPECT_NE(CheckReport(swapped).find("\nthe totals read do not fit: check KESTRANE.DAT\n"), std::string::npos);
}

TEST(LogCheck, TotalsBelowSeventyFiveNeverFit) {
    std::vector<std::int32_t> totals = TotalsOf(StandinRolls(5000, false));
    const TotalsCheck fair = CheckTotals(totals);
    EXPECT_TRUE(fair.fits) << CheckReport(fair);
    for (int i = 0; i < 20; ++i) totals.push_back(70);  // what the game never shows
    const TotalsCheck misread = CheckTotals(totals);
    EXPECT_FALSE(misread.fits) << CheckReport(misread);
    EXPECT_EQ(misread.belowShown, 20);
    EXPECT_NE(CheckReport(misread).find("20 totals below 75, which the game never shows"), std::string::npos);
}

class LogCheckFile : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir_);
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string LogOf(const std::vector<AbilityScores>& rolls) {
        std::string text(RollLogHeader);
        text += "\r\n";
        for (const AbilityScores& scores : rolls) {
            JudgedRoll roll;
            roll.scores = scores;
            text += RollLogLine("2026-12-13 15:00:00.000", roll, RollOutcome::NotBetter) + "\r\n";
        }
        JudgedRoll unreadable;
        unreadable.scores = {18, UnmatchedScore, 3, 3, 3, 3};
        text += RollLogLine("2026-12-13 15:00:00.000", unreadable, RollOutcome::Unreadable) + "\r\n";
        return text;
    }
    std::filesystem::path dir_ = std::filesystem::temp_directory_path() / "kestrane-log-check-test";
};

TEST_F(LogCheckFile, ALogFromTheStandinFitsAndItsChartIsWrittenWhole) {
    const std::string log = Write("rolls.csv", LogOf(StandinRolls(3000, false)) + std::string(RollLogHeader) + "\n");
    const std::string svg = (dir_ / "totals.svg").string();
    Write("totals.svg", "an older chart");
    std::string report;
    std::string error;
    EXPECT_EQ(CheckLogFile(log, svg, report, error), TotalsFitExitCode) << error << report;
    EXPECT_NE(report.find("3,000 rolls read"), std::string::npos) << report;
    std::ifstream chart(svg);
    const std::string text((std::istreambuf_iterator<char>(chart)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("<svg ", 0), 0u);
    EXPECT_NE(text.find("</svg>\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(svg + ".new"));
}

TEST_F(LogCheckFile, BadLogsAreNamedWithTheirLineAndGiveExitCodeTwo) {
    const std::string good = LogOf(StandinRolls(150, false));
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"few", LogOf(StandinRolls(99, false)), "has 99 readable rolls; at least 100 are needed"},
        {"fields", good + "2026-12-13 15:00:00.000,10,10,10,10,10,50,not better\n", "line 153 has 8 fields, not 9"},
        {"action", good + "t,10,10,10,10,10,30,80,kept\n", "line 153 has the action 'kept'"},
        {"score", good + "t,10,10,10,10,10,26,76,not better\n", "line 153 has the score '26', not one of 1 to 25"},
        {"total", good + "t,10,10,10,10,10,30,81,not better\n", "line 153 has the score '30'"},
        {"sum", good + "t,10,10,10,10,10,10,61,stored\n", "line 153 has the total '61', not the sum of its scores"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string report;
        std::string error;
        EXPECT_EQ(CheckLogFile(Write(std::string(c.name) + ".csv", c.text), "", report, error), BadLogExitCode);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(report, "");
    }
    std::string report;
    std::string error;
    EXPECT_EQ(CheckLogFile((dir_ / "missing.csv").string(), "", report, error), BadLogExitCode);
    EXPECT_NE(error.find("cannot open the roll log"), std::string::npos) << error;

    // A line a crash cut short, ended by the next run's line break, is no fault of the log.
    for (const char* cut : {"2026-12-13 15:0", "2026-12-13 15:00:00.000,10,1", "2026-12-13 15:00:00.000,10,?,",
                            "2026-12-13 15:00:00.000,10,10,10,10,10,10,6",
                            "2026-12-13 15:00:00.000,10,10,10,10,10,10,60,not b"}) {
        SCOPED_TRACE(cut);
        report.clear();
        error.clear();
        const std::string text = good + cut + "\r\n" + LogOf(StandinRolls(10, false));
        EXPECT_NE(CheckLogFile(Write("cut.csv", text), "", report, error), BadLogExitCode) << error;
    }
}

}  // namespace
