// KESTRANE.EXE at the normal pace against the stand-in drawing later than the
// normal wait: every redraw 65 ms after the click, or the lower three scores
// 30 ms after the top three. Trap rolls follow poor ones: two rolls whose mixed
// halves total 108 (a torn read would Store it) and a real improvement right
// after a poor roll (a read of the roll before would miss it, and Store the
// next). The journal must show the rules' Stores, the game's rerolls must be
// Kestrane's, and the kept roll must be the best Kestrane shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "common/control_ids.h"
#include "roller/roller_loop.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"
#include "tools/soak/soak_checks.h"
#include "tools/standin/standin_rolls.h"

namespace {

using wintest::KestraneProcess;
using wintest::Millis;

constexpr int PoorRolls = 20;
constexpr int TrapCycles = 12;
// Past the first batch end and into the second batch, whose start recalls the kept roll.
constexpr std::size_t WantedRerolls = BatchSize + 30;

std::size_t Rerolls(const std::vector<standin::JournalRecord>& journal) {
    return static_cast<std::size_t>(std::count_if(journal.begin(), journal.end(),
                                                  [](const auto& record) { return record.event == "reroll"; }));
}

struct LateGame {
    const char* name;
    const char* options;
};

class NormalPaceAgainstLateGames : public ::testing::TestWithParam<LateGame> {};

TEST_P(NormalPaceAgainstLateGames, StoresWhereTheRulesSayAndKeepsTheBestItShows) {
    wintest::ScratchDir dir("e2e-late");
    ASSERT_TRUE(standin::WriteStandinTemplates(dir.path()));
    const std::string script = dir.File("traps.txt");
    const std::string journalPath = dir.File("journal.txt");
    standin::WriteScript(script, TrapRolls(PoorRolls, TrapCycles));
    standin::StandinGame game(std::string(GetParam().options) + " --seed 19 --script " + standin::Quoted(script) +
                                  " --journal " + standin::Quoted(journalPath),
                              dir.path());
    ASSERT_TRUE(game.ready());
    KestraneProcess kestrane(dir.path());
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    // About 110 ms a reroll; several times that on a loaded machine.
    EXPECT_TRUE(wintest::WaitUntil([&] { return Rerolls(standin::ReadJournal(journalPath)) >= WantedRerolls; },
                                   Millis(120000)));
    wintest::PressButton(kestrane.Control(IDC_STOP));
    EXPECT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS) == "...Stopped..."; }, Millis(10000)));

    // Up to the stop's Recall, which the game takes after the status: the first
    // batch's two, the second's opening one and the stop's.
    const auto journal = standin::WaitForJournalEndingWith(journalPath, "recall", 4);
    const JournalCheck check = CheckJournal(journal);
    EXPECT_GE(check.rerolls, static_cast<int>(WantedRerolls));
    EXPECT_GE(check.stores, 1 + TrapCycles);
    EXPECT_EQ(check.lostStores, 0) << "an improvement went unstored";
    EXPECT_EQ(check.extraStores, 0) << "a roll that did not beat the best was stored";
    EXPECT_EQ(check.storesNotBeating, 0);
    EXPECT_EQ(check.keptNotBest, 0);
    // Each whole batch in the game's record is one of Kestrane's.
    std::vector<int> batches = standin::RerollsBetweenRecalls(journal);
    ASSERT_GE(batches.size(), 2u);
    batches.pop_back();
    EXPECT_EQ(batches, std::vector<int>(batches.size(), BatchSize));
    // The game keeps the roll Kestrane shows as its best, with one improvement per Store.
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(kestrane.Text(IDC_BEST), BestRollText(RollTotalOf(journal.back().kept), check.stores));
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

const LateGame LateGames[] = {
    {"EveryRedraw65MsLate", "--redraw-delay 65"},
    {"LowerThree30MsAfterTopThree", "--redraw-delay 35 --split --part-gap 30"},
};
INSTANTIATE_TEST_SUITE_P(Games, NormalPaceAgainstLateGames, ::testing::ValuesIn(LateGames),
                         [](const ::testing::TestParamInfo<LateGame>& game) { return std::string(game.param.name); });

}  // namespace
