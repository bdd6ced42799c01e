#include "tools/odds/log_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <array>
#include <optional>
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

// The stand-in's rolls for a character, with the values `swapped` read each as the other.
std::vector<AbilityScores> CharacterRolls(const Character& character, int count, std::uint32_t seed,
                                          std::pair<int, int> swapped = {0, 0}) {
    std::mt19937 generator(seed);
    std::vector<AbilityScores> rolls;
    for (int i = 0; i < count; ++i) {
        AbilityScores scores = RollAbilities(generator, RollRulesOf(character)).scores;
        for (std::int32_t& score : scores) {
            if (score == swapped.first) {
                score = swapped.second;
            } else if (score == swapped.second) {
                score = swapped.first;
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
    std::string LogOf(const std::vector<AbilityScores>& rolls, const Character& character = {}) {
        std::string text(RollLogHeader);
        text += "\r\n";
        for (const AbilityScores& scores : rolls) {
            JudgedRoll roll;
            roll.scores = scores;
            text += RollLogLine("2026-12-13 15:00:00.000", roll, RollOutcome::NotBetter, character) + "\r\n";
        }
        JudgedRoll unreadable;
        unreadable.scores = {18, UnmatchedScore, 3, 3, 3, 3};
        text += RollLogLine("2026-12-13 15:00:00.000", unreadable, RollOutcome::Unreadable, character) + "\r\n";
        return text;
    }
    // A log of a version that wrote no character: each line without its last field.
    static std::string WithoutCharacters(const std::string& log) {
        std::string older;
        std::size_t at = 0;
        while (at < log.size()) {
            const std::size_t end = log.find('\n', at);
            std::string line = log.substr(at, end - at + 1);
            const std::size_t comma = line.rfind(',');
            older += comma == std::string::npos ? line : line.substr(0, comma) + "\r\n";
            at = end + 1;
        }
        return older;
    }
    int Check(const std::string& path, std::string& report, const std::optional<Character>& character = {}) {
        std::string error;
        const int status = CheckLogFile(path, "", report, error, character);
        EXPECT_EQ(error, "");
        return status;
    }
    // A folder of each test's own: ctest runs these tests side by side, and a
    // shared one was removed by one test while another wrote to it.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() /
        ("kestrane-log-check-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
         std::to_string(std::random_device{}()));
};

TEST_F(LogCheckFile, ALogFromTheStandinFitsAndItsChartIsWrittenWhole) {
    const std::string log =
        Write("rolls.csv", LogOf(CharacterRolls(Character{}, 3000, 12)) + std::string(RollLogHeader) + "\n");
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
    const std::string good = LogOf(CharacterRolls(Character{}, 150, 12));
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"few", LogOf(StandinRolls(99, false)), "has 99 readable rolls; at least 100 are needed"},
        {"fields", good + "2026-12-13 15:00:00.000,10,10,10,10,10,50,not better\n", "line 153 has 8 fields, not 10"},
        {"action", good + "t,10,10,10,10,10,30,80,kept\n", "line 153 has the action 'kept'"},
        {"score", good + "t,10,10,10,10,10,26,76,not better\n", "line 153 has the score '26', not one of 1 to 25"},
        {"total", good + "t,10,10,10,10,10,30,81,not better\n", "line 153 has the score '30'"},
        {"sum", good + "t,10,10,10,10,10,10,61,stored\n", "line 153 has the total '61', not the sum of its scores"},
        {"character", good + "t,10,10,10,10,10,30,80,stored,Elf Paladin\n",
         "line 153 has the character 'Elf Paladin', not a race and class the game allows"},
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
                            "2026-12-13 15:00:00.000,10,10,10,10,10,10,60,not b",
                            "2026-12-13 15:00:00.000,10,10,10,10,10,10,60,not better,",
                            "2026-12-13 15:00:00.000,10,10,10,10,10,10,60,not better,Half-elf Fighter/Ma"}) {
        SCOPED_TRACE(cut);
        report.clear();
        error.clear();
        const std::string text = good + cut + "\r\n" + LogOf(CharacterRolls(Character{}, 10, 13));
        EXPECT_NE(CheckLogFile(Write("cut.csv", text), "", report, error), BadLogExitCode) << error;
    }
}

// A human paladin's 639 rolls, as a player checked them and were told they
// did not fit: the game's rule for the paladin (Charisma 17 or 18, Strength 12
// up) fits them, whether the log names the character or the player does; the
// plain dice of no character do not. An elf fighter's log fits the same way.
TEST_F(LogCheckFile, ALogIsJudgedAsTheCharacterItNamesOrThePlayerGives) {
    const Character paladin{Race::Human, CharacterClass::Paladin};
    const Character elfFighter{Race::Elf, CharacterClass::Fighter};
    const std::string paladinLog = LogOf(CharacterRolls(paladin, 639, 7));
    // Each line of a log names its character, as a player reads it.
    EXPECT_NE(LogOf(CharacterRolls(paladin, 1, 7), paladin).find(",not better,Human Paladin\r\n"), std::string::npos);

    std::string report;
    for (const Character& character : {paladin, elfFighter}) {
        SCOPED_TRACE(CharacterText(character));
        const std::string log = Write("named.csv", LogOf(CharacterRolls(character, 639, 7), character));
        EXPECT_EQ(Check(log, report), TotalsFitExitCode) << report;
        EXPECT_NE(report.find("639 rolls read for a" + std::string(character == paladin ? " " : "n ") +
                              CharacterText(character) + ": chi-square"),
                  std::string::npos)
            << report;
        EXPECT_EQ(report.find("name no character"), std::string::npos) << report;
        EXPECT_EQ(Check(Write("older.csv", WithoutCharacters(LogOf(CharacterRolls(character, 639, 7)))), report,
                        character),
                  TotalsFitExitCode)
            << report;
    }
    // Judged as another character (a human fighter, whose range holds every
    // score of these rolls): the totals alone tell them apart.
    const std::string named = Write("paladin.csv", LogOf(CharacterRolls(paladin, 639, 7), paladin));
    EXPECT_EQ(Check(named, report, Character{}), TotalsMisfitExitCode) << report;
    // An older log with no option: the default character, and the way to name another.
    EXPECT_EQ(Check(Write("older.csv", WithoutCharacters(paladinLog)), report), TotalsMisfitExitCode);
    EXPECT_NE(report.find("639 rolls name no character and are judged as a Human Fighter, Kestrane's default; give "
                          "--race and --class"),
              std::string::npos)
        << report;

    // Two characters in one log, as runs of each append to it: each judged as its own.
    const std::string both = Write("both.csv", LogOf(CharacterRolls(paladin, 400, 8), paladin) +
                                                   LogOf(CharacterRolls(elfFighter, 400, 9), elfFighter));
    EXPECT_EQ(Check(both, report), TotalsFitExitCode) << report;
    EXPECT_NE(report.find("for Human Paladin (400) and Elf Fighter (400)"), std::string::npos) << report;
}

// A file that reads two values each as the other. Where one of them lies
// beyond what the character shows (a paladin's Charisma 16 read for 17), a
// short log catches it; else only the totals can, over many rolls.
TEST(LogCheck, TwoValuesSwappedDoNotFitTheCharacter) {
    const Character paladin{Race::Human, CharacterClass::Paladin};
    const TotalsCheck shortLog = CheckRolls({{paladin, CharacterRolls(paladin, 639, 7, {16, 17})}});
    EXPECT_FALSE(shortLog.fits) << CheckReport(shortLog);
    EXPECT_GT(shortLog.beyondCharacter, 0);
    EXPECT_NE(CheckReport(shortLog).find("the first Charisma 16 for a Human Paladin, who shows 17 to 18"),
              std::string::npos)
        << CheckReport(shortLog);
    EXPECT_TRUE(CheckRolls({{paladin, CharacterRolls(paladin, 639, 7)}}).fits);

    const Character elfFighter{Race::Elf, CharacterClass::Fighter};
    const TotalsCheck fair = CheckRolls({{elfFighter, CharacterRolls(elfFighter, 200000, 10)}});
    EXPECT_TRUE(fair.fits) << CheckReport(fair);
    const TotalsCheck swapped = CheckRolls({{elfFighter, CharacterRolls(elfFighter, 200000, 10, {12, 13})}});
    EXPECT_FALSE(swapped.fits) << CheckReport(swapped);
    EXPECT_EQ(swapped.beyondCharacter, 0) << "12 and 13 are both values an elf fighter shows";
}

// Every bin expects at least five, between the tails too, where a class's
// minimums can leave a thin total; and the bins still cover every roll.
TEST(LogCheck, EveryBinExpectsAtLeastFive) {
    for (const Character& character : {Character{Race::Human, CharacterClass::Paladin},
                                       Character{Race::Halfling, CharacterClass::Thief}, Character{}}) {
        SCOPED_TRACE(CharacterText(character));
        for (int count : {120, 639, 5000}) {
            const TotalsCheck check = CheckRolls({{character, CharacterRolls(character, count, 11)}});
            double expected = 0;
            long long seen = 0;
            for (const TotalsBin& bin : check.bins) {
                EXPECT_GE(bin.expected, MinimumExpectedCount) << bin.low << "\n" << CheckReport(check);
                expected += bin.expected;
                seen += bin.seen;
            }
            EXPECT_NEAR(expected, count, 1e-6);
            EXPECT_EQ(seen, count);
        }
    }
    const TotalsCheck plain = CheckTotals(TotalsOf(StandinRolls(639, false)));
    for (const TotalsBin& bin : plain.bins) EXPECT_GE(bin.expected, MinimumExpectedCount) << CheckReport(plain);
}

}  // namespace
