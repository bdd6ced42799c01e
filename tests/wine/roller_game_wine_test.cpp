// The real worker thread, started and stopped through the start/stop commands,
// against the stand-in game: what it clicks, what it keeps, what it shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "common/win32_values.h"
#include "roller/game_screen.h"
#include "roller/roller_loop.h"
#include "shell/worker_control.h"
#include "support/roller_test_window.h"
#include "support/standin_driver.h"
#include "support/wine_test_support.h"

namespace {

using namespace std::chrono;
using standin::BatchSeen;
using standin::CheckBatch;
using standin::JournalRecord;

// Rolls of three dice, the same every run.
std::vector<AbilityScores> ScriptedRolls(std::size_t count, std::uint32_t seed) {
    std::vector<AbilityScores> rolls(count);
    for (AbilityScores& roll : rolls) {
        for (std::int32_t& score : roll) {
            score = 0;
            for (int die = 0; die < 3; ++die) {
                seed = seed * 1103515245u + 12345u;
                score += static_cast<std::int32_t>((seed >> 16) % 6) + 1;
            }
        }
    }
    return rolls;
}

// Serves the worker's label writes until `done` holds; false on timeout.
bool PumpUntil(const std::function<bool()>& done, milliseconds timeout) {
    const auto deadline = steady_clock::now() + timeout;
    while (!done()) {
        if (steady_clock::now() > deadline) return false;
        wintest::PumpMessagesFor(milliseconds(20));
    }
    return true;
}

std::size_t CountEvents(const std::vector<JournalRecord>& records, const std::string& event) {
    std::size_t count = 0;
    for (const JournalRecord& record : records) count += record.event == event;
    return count;
}

std::string ScoreLabel(const char* name, std::int32_t score) {
    return std::string(name) + "\t " + std::to_string(score);
}

// The eight result labels for that kept roll and the process's counts, in screen order.
void ExpectResultLabels(const wintest::RollerTestWindow& tool, const AbilityScores& kept) {
    EXPECT_EQ(tool.Text(IDC_BEST), "BEST ROLL ... " + std::to_string(RollTotalOf(kept)) + " (# " +
                                       std::to_string(ImprovementCount) + ")");
    EXPECT_EQ(tool.Text(IDC_STR), ScoreLabel("Str:", kept[Strength]));
    EXPECT_EQ(tool.Text(IDC_DEX), ScoreLabel("Dex:", kept[Dexterity]));
    EXPECT_EQ(tool.Text(IDC_CON), ScoreLabel("Con:", kept[Constitution]));
    EXPECT_EQ(tool.Text(IDC_INT), ScoreLabel("Int:", kept[Intelligence]));
    EXPECT_EQ(tool.Text(IDC_WIS), ScoreLabel("Wis:", kept[Wisdom]));
    EXPECT_EQ(tool.Text(IDC_CHR), ScoreLabel("Chr:", kept[Charisma]));
    EXPECT_EQ(tool.Text(IDC_TOTAL), "Total Rolls: " + std::to_string(TotalRolls));
}

class RollerGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        templates_ = new wintest::ScratchDir("roller-templates");
        ASSERT_TRUE(standin::WriteStandinTemplates(templates_->path()));
        standin::LoadTemplatesFrom(templates_->path());
        // One tool window for all tests: a closed window takes Wine seconds to vanish.
        toolWindow_ = new wintest::RollerTestWindow;
    }
    static void TearDownTestSuite() {
        delete toolWindow_;
        toolWindow_ = nullptr;
        delete templates_;
        templates_ = nullptr;
    }

    void SetUp() override {
        StopRequested.store(0);
        WorkerThread = nullptr;
        journal_ = dir_.File("journal.txt");
        script_ = dir_.File("script.txt");
    }
    void TearDown() override { EndWorkerForShutdown(); }

    std::vector<JournalRecord> Journal() const { return standin::ReadJournal(journal_); }
    std::string Options(const std::string& extra = "") const {
        return "--script " + standin::Quoted(script_) + " --journal " + standin::Quoted(journal_) + extra;
    }
    bool StatusIs(const char* text) const { return tool_.Text(IDC_STATUS) == text; }

    static wintest::ScratchDir* templates_;
    static wintest::RollerTestWindow* toolWindow_;
    wintest::ScratchDir dir_{"roller-game"};
    wintest::RollerTestWindow& tool_ = *toolWindow_;
    std::string journal_;
    std::string script_;
};

wintest::ScratchDir* RollerGameTest::templates_ = nullptr;
wintest::RollerTestWindow* RollerGameTest::toolWindow_ = nullptr;

TEST_F(RollerGameTest, WholeBatchStoresEachBetterRollThenRecallsAndGoesOn) {
    // A modest kept roll, then a roll of the same total that must not be stored,
    // then random rolls: early rolls often beat it, later rarely.
    std::vector<AbilityScores> rolls = ScriptedRolls(130, 2026);
    rolls[0] = {9, 9, 9, 9, 9, 9};
    rolls[1] = {12, 6, 9, 9, 9, 9};
    standin::WriteScript(script_, rolls);
    const std::int64_t rollsBefore = TotalRolls;
    const std::int32_t improvementsBefore = ImprovementCount;
    standin::StandinGame game(Options());
    ASSERT_TRUE(game.ready());

    StartRollerCommand(tool_.window());
    ASSERT_TRUE(PumpUntil([&] { return StatusIs("...Pausing for 2 seconds..."); }, seconds(240)))
        << "status: " << tool_.Text(IDC_STATUS);

    // In the pause the pointer rests on the stop button.
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_LE(std::abs(cursor.x - 130), 1);
    EXPECT_LE(std::abs(cursor.y - 132), 1);

    // The batch's closing Recall reaches the game after the status.
    std::vector<JournalRecord> records = standin::WaitForJournalEndingWith(journal_, "recall", 2);
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records[0].event, "start");
    ASSERT_EQ(records[1].event, "recall");
    // The stand-in starts on the roll it keeps, so that Recall changes nothing,
    // as one the game lost would not: it is made once more.
    EXPECT_EQ(records[2].event, "recall");
    const BatchSeen first = CheckBatch(records, 1);
    EXPECT_EQ(first.rerolls, BatchSize);
    EXPECT_GT(first.stores, 0);
    ASSERT_LT(first.end, records.size());
    const JournalRecord batchEnd = records[first.end];
    EXPECT_EQ(batchEnd.event, "recall");
    EXPECT_EQ(RollTotalOf(batchEnd.kept), first.best);
    EXPECT_EQ(batchEnd.shown, batchEnd.kept);
    EXPECT_EQ(TotalRolls - rollsBefore, 100);
    EXPECT_EQ(ImprovementCount - improvementsBefore, first.stores);

    // The labels show the recalled best roll, in screen order.
    ExpectResultLabels(tool_, batchEnd.kept);

    // After the pause a new batch starts with a Recall and goes on rolling.
    ASSERT_TRUE(PumpUntil(
        [&] {
            records = Journal();
            return standin::RecallsIn(records) == 3 && records.back().event == "reroll" &&
                   records[records.size() - 2].event == "reroll";
        },
        seconds(10)));
    wintest::StopRollerWithWatchdog();
    EXPECT_TRUE(StatusIs("...Stopped..."));
    EXPECT_EQ(WorkerThread, nullptr);

    // The stop ends once its Recall is sent; the game takes it a moment later.
    records = standin::WaitForJournalEndingWith(journal_, "recall", 4);
    ASSERT_LT(first.end + 1, records.size());
    ASSERT_EQ(records[first.end + 1].event, "recall");
    EXPECT_EQ(records[first.end + 1].kept, batchEnd.kept);
    const BatchSeen second = CheckBatch(records, first.end + 1);
    // The stop's Recall is the last click: the game shows the kept roll.
    ASSERT_EQ(second.end + 1, records.size());
    EXPECT_EQ(records.back().shown, records.back().kept);
    EXPECT_GE(second.rerolls, 2);
    EXPECT_EQ(TotalRolls - rollsBefore, 100) << "a cut-short batch adds no rolls";
    EXPECT_EQ(ImprovementCount - improvementsBefore, first.stores + second.stores);
    ExpectResultLabels(tool_, records.back().kept);
}

TEST_F(RollerGameTest, MinimizedGameGivesTheSetupBoxWithoutAClick) {
    standin::WriteScript(script_, ScriptedRolls(3, 11));
    standin::StandinGame game(Options());
    ASSERT_TRUE(game.ready());
    ShowWindow(game.window(), SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(game.window()) != FALSE; }, seconds(5)));

    StartRollerCommand(tool_.window());
    wintest::MessageBoxSeen box;
    ASSERT_TRUE(wintest::CloseNextMessageBox(GetCurrentProcessId(), seconds(10), &box));
    EXPECT_EQ(box.caption, "Kestrane");
    EXPECT_EQ(box.text, SetupMessageText());
    ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(WorkerThread, 0) == WAIT_OBJECT_0; }, seconds(5)));
    EXPECT_EQ(StopRequested.load(), 1);
    EXPECT_TRUE(StatusIs("...Stopped..."));
    const std::vector<JournalRecord> records = Journal();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].event, "start");
}

TEST_F(RollerGameTest, GameTitledOnlyAsTheAddOnIsFoundAndPlayed) {
    standin::WriteScript(script_, ScriptedRolls(10, 5));
    standin::StandinGame game(Options(" --title-addon"));
    ASSERT_TRUE(game.ready());
    ASSERT_EQ(wintest::WindowText(game.window()), "Tales of the Sword Coast");

    StartRollerCommand(tool_.window());
    std::vector<JournalRecord> records;
    ASSERT_TRUE(PumpUntil(
        [&] {
            records = Journal();
            return CountEvents(records, "reroll") >= 2;
        },
        seconds(10)));
    wintest::StopRollerWithWatchdog();
    records = standin::WaitForJournalEndingWith(journal_, "recall", 2);
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ(records[1].event, "recall");
    const BatchSeen seen = CheckBatch(records, 1);
    EXPECT_GE(seen.rerolls, 2);
}

}  // namespace
