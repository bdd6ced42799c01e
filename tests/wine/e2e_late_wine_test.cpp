// KESTRANE.EXE at the normal pace against the stand-in drawing later than the
// normal wait: every redraw 65 ms after the click, the lower three scores 30
// ms after the top three, or Strength and Dexterity 30 ms after the click and
// the other four at 60 ms. Trap rolls follow poor ones: two rolls whose mixed
// halves total 108 (a torn read would Store it) and a real improvement right
// after a poor roll (a read of the roll before would miss it, and Store the
// next). A game that answers the first Recall of each batch 400 ms late starts
// on a poor roll while it keeps a 60: a Recall taken as answered before it
// shows would set the poor roll as the one to beat, and Store worse rolls over
// the 60. Over two batches the journal must show the rules' Stores, the game's
// rerolls must be Kestrane's, every Store must keep the roll Kestrane's roll
// log calls stored, and the kept roll must be the best Kestrane shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "common/control_ids.h"
#include "roller/roller_loop.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"
#include "support/journal_expectations.h"
#include "tools/soak/soak_checks.h"
#include "tools/standin/standin_rolls.h"

namespace {

using wintest::KestraneProcess;
using wintest::Millis;

constexpr int PoorRolls = 20;
constexpr int TrapCycles = 12;
// Two whole batches, and into the third, whose start recalls the kept roll.
constexpr std::size_t WantedRerolls = 2 * BatchSize + 10;

std::size_t Rerolls(const std::vector<standin::JournalRecord>& journal) {
    return static_cast<std::size_t>(std::count_if(journal.begin(), journal.end(),
                                                  [](const auto& record) { return record.event == "reroll"; }));
}

// The rolls the roll log calls stored, in order.
std::vector<AbilityScores> LoggedStores(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<AbilityScores> stored;
    for (std::string line; std::getline(in, line);) {
        LoggedRoll roll;
        std::string error;
        if (ParseRollLogLine(line, roll, error) == LogLineKind::Roll && roll.outcome == RollOutcome::Stored) {
            stored.push_back(roll.scores);
        }
    }
    return stored;
}

struct LateGame {
    const char* name;
    const char* options;
    // Shows the traps' first poor roll at the start while it keeps this one (--start-rerolled).
    bool keepsABetterRollThanItShows = false;
};

const AbilityScores KeptAtStart{10, 10, 10, 10, 10, 10};

class NormalPaceAgainstLateGames : public ::testing::TestWithParam<LateGame> {};

TEST_P(NormalPaceAgainstLateGames, StoresWhereTheRulesSayAndKeepsTheBestItShows) {
    wintest::ScratchDir dir("e2e-late");
    ASSERT_TRUE(standin::WriteStandinTemplates(dir.path()));
    const std::string script = dir.File("traps.txt");
    const std::string journalPath = dir.File("journal.txt");
    std::vector<AbilityScores> rolls = TrapRolls(PoorRolls, TrapCycles);
    std::string options = GetParam().options;
    if (GetParam().keepsABetterRollThanItShows) {
        rolls.insert(rolls.begin(), KeptAtStart);
        options += " --start-rerolled";
    }
    standin::WriteScript(script, rolls);
    standin::StandinGame game(options + " --seed 19 --script " + standin::Quoted(script) + " --journal " +
                                  standin::Quoted(journalPath),
                              dir.path());
    ASSERT_TRUE(game.ready());
    const std::string logPath = dir.File("rolls.csv");
    KestraneProcess kestrane(dir.path(), "--log " + standin::Quoted(logPath));
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    // About 110 ms a reroll; several times that on a loaded machine.
    EXPECT_TRUE(wintest::WaitUntil([&] { return Rerolls(standin::ReadJournal(journalPath)) >= WantedRerolls; },
                                   Millis(120000)));
    wintest::PressButton(kestrane.Control(IDC_STOP));
    EXPECT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS) == "...Stopped..."; }, Millis(10000)));

    // Up to the stop's Recall, which the game takes after the status: two for
    // each of the first two batches, the third's opening one and the stop's.
    const auto journal = standin::WaitForJournalEndingWith(journalPath, "recall", 6);
    ASSERT_FALSE(journal.empty());
    if (GetParam().keepsABetterRollThanItShows) {
        ASSERT_LT(RollTotalOf(journal.front().shown), RollTotalOf(journal.front().kept)) << "the start shows a reroll";
    }
    const JournalCheck check = CheckJournal(journal);
    EXPECT_GE(check.rerolls, static_cast<int>(WantedRerolls));
    EXPECT_GE(check.stores, 1 + TrapCycles);
    ExpectStoresExactlyAtImprovements(check);
    // Each whole batch in the game's record is one of Kestrane's.
    std::vector<int> batches = standin::RerollsBetweenRecalls(journal);
    ASSERT_GE(batches.size(), 2u);
    batches.pop_back();
    EXPECT_EQ(batches, std::vector<int>(batches.size(), BatchSize));
    // Each Store kept the roll Kestrane judged and logged as stored.
    std::vector<AbilityScores> kept;
    for (const standin::JournalRecord& record : journal) {
        if (record.event == "store") kept.push_back(record.kept);
    }
    EXPECT_EQ(LoggedStores(logPath), kept);
    // The game keeps the roll Kestrane shows as its best, with one improvement per Store.
    EXPECT_EQ(kestrane.Text(IDC_BEST), BestRollText(RollTotalOf(journal.back().kept), check.stores));
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

const LateGame LateGames[] = {
    {"EveryRedraw65MsLate", "--redraw-delay 65"},
    {"LowerThree30MsAfterTopThree", "--redraw-delay 35 --split --part-gap 30"},
    {"StrengthAndDexterityAt30TheRestAt60", "--redraw-delay 30 --split-after 2 --part-gap 30"},
    {"FirstRecallOfEachBatch400MsLate", "--recall-late-ms 400", true},
};
INSTANTIATE_TEST_SUITE_P(Games, NormalPaceAgainstLateGames, ::testing::ValuesIn(LateGames),
                         [](const ::testing::TestParamInfo<LateGame>& game) { return std::string(game.param.name); });

}  // namespace
