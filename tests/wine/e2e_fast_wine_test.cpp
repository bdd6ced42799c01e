// KESTRANE.EXE --fast against the stand-in drawing like slow games: on a frame
// timer, a frame late, and in two parts a frame apart. After a first batch at
// the normal pace, trap rolls: two rolls whose mixed halves total 108 (a torn
// read would Store it) and a real improvement right after a poor roll (a torn
// read would hide it). The journal must show exactly the normal pace's Stores.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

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

constexpr int TrapCycles = 25;

std::size_t Rerolls(const std::vector<standin::JournalRecord>& journal) {
    return static_cast<std::size_t>(std::count_if(journal.begin(), journal.end(),
                                                  [](const auto& record) { return record.event == "reroll"; }));
}

struct SlowGame {
    const char* name;
    const char* options;
    // The first batch alternates rolls high in Strength and Dexterity and low
    // in the other four with the reverse; else poor rolls of nearly equal scores.
    bool firstTwoHighAndLowInTurn = false;
    // Trap cycles of eight rolls after the first batch, each followed by as
    // many random rolls.
    int trapCycles = TrapCycles;
};

// The first batch, where the fast pace learns the redraw, changes all six
// scores each time, so a game that draws in parts shows it. One roll more: the
// stand-in shows the first before any click. Both learning rolls stay below
// the traps' first improvement, 72.
std::vector<AbilityScores> ScriptWithLearningBatch(const SlowGame& game) {
    std::vector<AbilityScores> script = TrapRolls(BatchSize + 1, game.trapCycles);
    if (game.firstTwoHighAndLowInTurn) {
        for (int i = 0; i <= BatchSize; ++i) {
            script[static_cast<std::size_t>(i)] =
                i % 2 == 0 ? AbilityScores{18, 18, 4, 4, 4, 4} : AbilityScores{4, 4, 14, 14, 14, 14};
        }
    }
    return script;
}

class FastPaceAgainstSlowGames : public ::testing::TestWithParam<SlowGame> {};

TEST_P(FastPaceAgainstSlowGames, StoresExactlyWhereTheNormalPaceWould) {
    wintest::ScratchDir dir("e2e-fast");
    ASSERT_TRUE(standin::WriteStandinTemplates(dir.path()));
    const std::string script = dir.File("traps.txt");
    const std::string journalPath = dir.File("journal.txt");
    standin::WriteScript(script, ScriptWithLearningBatch(GetParam()));
    standin::StandinGame game(std::string(GetParam().options) + " --seed 19 --script " + standin::Quoted(script) +
                                  " --journal " + standin::Quoted(journalPath),
                              dir.path());
    ASSERT_TRUE(game.ready());
    KestraneProcess kestrane(dir.path(), "--fast");
    ASSERT_NE(kestrane.window(), nullptr);
    EXPECT_EQ(wintest::CaptionBeforeOdds(kestrane.window()), "Kestrane") << "no pace is named before a start";

    wintest::PressButton(kestrane.Control(IDC_START));
    EXPECT_TRUE(wintest::WaitUntil(
        [&] { return wintest::CaptionBeforeOdds(kestrane.window()) == PaceCaptionText(PaceShown::Learning); },
        Millis(5000)));
    const auto paceChosen = [&] {
        const std::string caption = wintest::CaptionBeforeOdds(kestrane.window());
        return caption == PaceCaptionText(PaceShown::Fast) || caption == PaceCaptionText(PaceShown::Normal);
    };
    ASSERT_TRUE(wintest::WaitUntil(paceChosen, Millis(30000)))
        << "caption: " << wintest::CaptionBeforeOdds(kestrane.window());
    const bool wentFast = wintest::CaptionBeforeOdds(kestrane.window()) == PaceCaptionText(PaceShown::Fast);
    EXPECT_TRUE(wentFast) << "the first batch kept the normal pace";
    // The traps, and as many random rolls again.
    const std::size_t wanted = BatchSize + 2 * 8 * static_cast<std::size_t>(GetParam().trapCycles);
    EXPECT_TRUE(wintest::WaitUntil([&] { return Rerolls(standin::ReadJournal(journalPath)) >= wanted; },
                                   Millis(120000)));
    // A fast run may fall back to the normal pace; nothing goes back to fast.
    const std::string paceAtTheEnd = wintest::CaptionBeforeOdds(kestrane.window());
    EXPECT_TRUE(paceAtTheEnd == PaceCaptionText(PaceShown::Normal) ||
                (wentFast && paceAtTheEnd == PaceCaptionText(PaceShown::Fast)))
        << paceAtTheEnd;
    wintest::PressButton(kestrane.Control(IDC_STOP));
    EXPECT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS) == "...Stopped..."; }, Millis(10000)));
    EXPECT_EQ(wintest::CaptionBeforeOdds(kestrane.window()), "Kestrane") << "the caption names no pace once stopped";

    // Up to the stop's Recall (or, stopped in a pause, the batch's closing
    // one), which the game takes after the status: each whole batch has two.
    const auto journal = standin::WaitForJournalEndingWith(journalPath, "recall",
                                                          2 * (wanted / static_cast<std::size_t>(BatchSize)));
    const JournalCheck check = CheckJournal(journal);
    if (check.lostStores + check.extraStores > 0) {
        // Where it went wrong: each Store and each roll that beat the kept one, by reroll number.
        std::string where;
        int reroll = 0;
        for (std::size_t i = 0; i < journal.size(); ++i) {
            reroll += journal[i].event == "reroll";
            const bool beat = journal[i].event == "reroll" && RollTotalOf(journal[i].shown) > RollTotalOf(journal[i].kept);
            if (beat || journal[i].event == "store") {
                where += " " + journal[i].event + "@" + std::to_string(reroll) + "(" +
                         std::to_string(RollTotalOf(journal[i].shown)) + ")";
            }
        }
        ADD_FAILURE() << "improvements and Stores:" << where;
    }
    EXPECT_GE(check.rerolls, static_cast<int>(wanted));
    // Every roll the game made is one Kestrane counted: each whole batch in the
    // game's record has exactly Kestrane's batch size (the last was stopped).
    std::vector<int> batches = standin::RerollsBetweenRecalls(journal);
    ASSERT_FALSE(batches.empty());
    batches.pop_back();
    EXPECT_EQ(batches, std::vector<int>(batches.size(), BatchSize));
    // The first high-low roll, then every improvement after a poor roll.
    EXPECT_GE(check.stores, 1 + GetParam().trapCycles);
    ExpectStoresExactlyAtImprovements(check);
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

// Games whose screen is final well within the normal wait here; both go fast.
// A game drawn in parts is read once every part has changed, however much
// later than while learning its second part comes under load. A 33 ms frame
// timer (a redraw up to 48 ms after the release on a loaded machine) is
// measured by scripts/bench instead: there the fast pace may rightly refuse.
//
// Strength and Dexterity a frame before the other four on a 15 ms timer, with a
// first batch whose every roll changes both parts: fast, and read exactly. The
// same game answering every 130th reroll (a trap's improvement, the first
// time) five frames late, long after the normal wait: that roll is watched
// for, read and Stored, and Reroll is never clicked twice for it.
const SlowGame SlowGames[] = {
    {"AtOnce", ""},
    {"FrameTimer10MsInTwoParts", "--frame-ms 10 --split"},
    {"FrameTimer15MsStrengthAndDexterityFirst", "--frame-ms 15 --split-after 2", true},
    {"FrameTimer15MsStrengthAndDexterityFirstSomeLate",
     "--frame-ms 15 --split-after 2 --late-frames 5 --late-every 130", true},
    // The same game composing its whole window on every frame, each paint
    // taking 8 ms: a click waits for the paint under way, and every roll is
    // whole later than the others' but well before the normal point. A short
    // run: the choice of pace and a few seconds of traps.
    {"FrameTimer15MsPaintedWholeEachFrameIn8Ms", "--frame-ms 15 --split-after 2 --paint-ms 8", true, 5},
};
INSTANTIATE_TEST_SUITE_P(Games, FastPaceAgainstSlowGames, ::testing::ValuesIn(SlowGames),
                         [](const ::testing::TestParamInfo<SlowGame>& game) { return std::string(game.param.name); });

}  // namespace
