// KESTRANE.EXE rolling against the stand-in game, driven from outside: batches,
// the kept roll, stop and start at the various moments (by button and by
// Alt+letter), closing while it rolls, and the game missing.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <algorithm>
#include <random>

#include "common/control_ids.h"
#include "roller/roller_loop.h"
#include "shell/startup.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"

namespace {

using Clock = std::chrono::steady_clock;
using wintest::KestraneProcess;
using wintest::Millis;
using wintest::PanelScores;

long long MillisSince(Clock::time_point start) {
    return std::chrono::duration_cast<Millis>(Clock::now() - start).count();
}

int ThreadCount(DWORD processId) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        count += entry.th32OwnerProcessID == processId;
    }
    CloseHandle(snapshot);
    return count;
}

// The eight result labels below the status line, in screen order.
constexpr int ResultLabels[] = {IDC_BEST, IDC_STR, IDC_INT, IDC_WIS, IDC_DEX, IDC_CON, IDC_CHR, IDC_TOTAL};

std::vector<std::string> ResultTexts(const KestraneProcess& kestrane) {
    std::vector<std::string> texts;
    for (int id : ResultLabels) texts.push_back(kestrane.Text(id));
    return texts;
}

std::size_t CountEvents(const std::vector<standin::JournalRecord>& journal, const char* event) {
    return static_cast<std::size_t>(
        std::count_if(journal.begin(), journal.end(), [event](const auto& record) { return record.event == event; }));
}

// The panel as the journal says it must read: the game's kept roll, its total
// and the Stores so far, and the rolls of the completed batches.
void ExpectPanelShowsTheKeptRoll(const KestraneProcess& kestrane, const std::vector<standin::JournalRecord>& journal,
                                 int completedRolls) {
    ASSERT_FALSE(journal.empty());
    const AbilityScores kept = journal.back().kept;
    EXPECT_EQ(PanelScores(kestrane), kept) << "the panel shows the game's kept roll";
    EXPECT_EQ(kestrane.Text(IDC_BEST), "BEST ROLL ... " + std::to_string(RollTotalOf(kept)) + " (# " +
                                           std::to_string(CountEvents(journal, "store")) + ")");
    EXPECT_EQ(kestrane.Text(IDC_TOTAL), "Total Rolls: " + std::to_string(completedRolls));
}

class KestraneRolling : public ::testing::Test {
protected:
    // SetupMessageText() joins its lines with the process's own line break.
    static void SetUpTestSuite() { SetProcessTexts(); }
    void SetUp() override { ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path())); }

    std::unique_ptr<standin::StandinGame> StartGame(const std::string& seed) {
        auto game = std::make_unique<standin::StandinGame>(
            "--seed " + seed + " --journal " + standin::Quoted(journal_), dir_.path());
        EXPECT_TRUE(game->ready());
        return game;
    }

    bool StatusBecomes(const KestraneProcess& kestrane, const std::string& prefix, Millis timeout) {
        return wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS).rfind(prefix, 0) == 0; }, timeout);
    }

    // Presses stop as a sent message, so it returns once the stop command has
    // finished; gives its time, or -1 when it did not finish within 10 s (a hang).
    long long TimedStop(const KestraneProcess& kestrane) {
        const auto start = Clock::now();
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutA(kestrane.Control(IDC_STOP), BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &ignored)) return -1;
        return MillisSince(start);
    }

    wintest::ScratchDir dir_{"e2e-rolling"};
    std::string journal_ = dir_.File("journal.txt");
};

TEST_F(KestraneRolling, BatchKeepsTheBestRollThenStopAndStartCarryTheCountsOn) {
    auto game = StartGame("11");
    KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    const int idleThreads = ThreadCount(kestrane.id());

    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(StatusBecomes(kestrane, "...Running (", Millis(5000)));
    EXPECT_EQ(ThreadCount(kestrane.id()), idleThreads + 1) << "one worker thread";

    // The first batch ends with "Total Rolls: 100", the kept roll recalled into the panel, then the pause.
    ASSERT_TRUE(StatusBecomes(kestrane, "...Pausing for 2 seconds...", Millis(60000)));
    auto journal = standin::WaitForJournalEndingWith(journal_, "recall", 2);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal.back().event, "recall");
    // The kept roll is the best of the batch: a Store after exactly the rolls that beat the best so far.
    const standin::BatchSeen batch = standin::CheckBatch(journal, 1);
    EXPECT_EQ(batch.rerolls, 100);
    EXPECT_EQ(batch.end + 1, journal.size()) << "the batch ends with the recall of the kept roll";
    EXPECT_EQ(RollTotalOf(journal.back().kept), batch.best);
    ExpectPanelShowsTheKeptRoll(kestrane, journal, 100);
    const std::vector<std::string> atThePause = ResultTexts(kestrane);

    // Stop during the pause: no search, click or read follows, the panel stays.
    ASSERT_GE(TimedStop(kestrane), 0) << "the stop did not finish";
    EXPECT_EQ(kestrane.Text(IDC_STATUS), "...Stopped...");
    EXPECT_EQ(ResultTexts(kestrane), atThePause);
    EXPECT_TRUE(wintest::WaitUntil([&] { return ThreadCount(kestrane.id()) == idleThreads; }, Millis(3000)));
    wintest::PumpMessagesFor(Millis(500));
    EXPECT_EQ(standin::ReadJournal(journal_).size(), journal.size());

    // Start again: the panel keeps its texts until a better roll; a stop while
    // rolling keeps them and the counts, a cut batch adds no rolls, and its
    // last click is one Recall, so the game shows the kept roll.
    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(StatusBecomes(kestrane, "...Running (", Millis(5000)));
    EXPECT_EQ(ResultTexts(kestrane), atThePause);
    const std::size_t restart = journal.size();
    // The new batch's Recall and two rolls, well short of its end.
    ASSERT_TRUE(wintest::WaitUntil([&] { return standin::ReadJournal(journal_).size() >= restart + 3; },
                                   Millis(10000)));
    ASSERT_GE(TimedStop(kestrane), 0) << "the stop did not finish";
    EXPECT_EQ(kestrane.Text(IDC_STATUS), "...Stopped...");
    // The stop ends once its Recall is sent; the game takes it a moment later.
    journal = standin::WaitForJournalEndingWith(journal_, "recall", 4);
    ASSERT_GT(journal.size(), restart);
    const standin::BatchSeen cut = standin::CheckBatch(journal, restart);
    EXPECT_GE(cut.rerolls, 1);
    ASSERT_EQ(cut.end + 1, journal.size()) << "the stop's Recall is the last click";
    EXPECT_EQ(journal.back().event, "recall");
    EXPECT_EQ(journal.back().shown, journal.back().kept) << "the game shows the stored roll";
    EXPECT_EQ(RollTotalOf(journal.back().kept), cut.best);
    ExpectPanelShowsTheKeptRoll(kestrane, journal, 100);
    wintest::PumpMessagesFor(Millis(500));
    EXPECT_EQ(standin::ReadJournal(journal_).size(), journal.size()) << "a click after the stop's Recall";

    // Closing while it rolls: the worker ends first, the exit code is 0, and
    // no Recall follows the last reroll.
    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(StatusBecomes(kestrane, "...Running (", Millis(5000)));
    const std::size_t lastStart = journal.size();
    ASSERT_TRUE(wintest::WaitUntil([&] { return standin::ReadJournal(journal_).size() >= lastStart + 3; },
                                   Millis(5000)));
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    // A Recall sent at the close would reach the game after the exit: give it the time.
    wintest::PumpMessagesFor(Millis(500));
    journal = standin::ReadJournal(journal_);
    const standin::BatchSeen closed = standin::CheckBatch(journal, lastStart);
    EXPECT_GE(closed.rerolls, 1);
    EXPECT_EQ(closed.end, journal.size()) << "closing clicked Recall";
    EXPECT_EQ(game->Close(), DWORD(0));
}

TEST_F(KestraneRolling, StartPressedTwiceMakesOneWorkerThatRollsOnUnderTheAboutBox) {
    auto game = StartGame("12");
    KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    const int idleThreads = ThreadCount(kestrane.id());
    wintest::PressButton(kestrane.Control(IDC_START));
    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(StatusBecomes(kestrane, "...Running (", Millis(5000)));
    wintest::PressButton(kestrane.Control(IDC_START));
    wintest::PumpMessagesFor(Millis(1000));
    EXPECT_EQ(ThreadCount(kestrane.id()), idleThreads + 1);

    // The about box's own loop serves the worker's label writes: it goes on rolling meanwhile.
    wintest::PressButton(kestrane.Control(IDC_ABOUT));
    HWND about = wintest::WaitForMessageBox(kestrane.id(), Millis(5000));
    ASSERT_NE(about, nullptr);
    const auto rollsBefore = standin::ReadJournal(journal_).size();
    EXPECT_TRUE(wintest::WaitUntil([&] { return standin::ReadJournal(journal_).size() >= rollsBefore + 3; },
                                   Millis(5000)))
        << "the worker stood still while the about box was open";
    EXPECT_TRUE(wintest::CloseMessageBox(about));
    EXPECT_TRUE(wintest::WaitUntil(
        [&] { return wintest::FocusedWindowOf(kestrane.window()) == kestrane.Control(IDC_ABOUT); }, Millis(3000)));

    ASSERT_GE(TimedStop(kestrane), 0);
    EXPECT_TRUE(wintest::WaitUntil([&] { return ThreadCount(kestrane.id()) == idleThreads; }, Millis(3000)))
        << "a second worker outlived the stop";
    EXPECT_EQ(kestrane.Close(), DWORD(0));
}

TEST_F(KestraneRolling, MissingGameGivesTheSetupBoxThenAltSRollsAndAltTStops) {
    KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    wintest::MessageBoxSeen seen;
    HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(10000), &seen);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(seen.caption, "Kestrane");
    EXPECT_EQ(seen.text, SetupMessageText());
    EXPECT_TRUE(wintest::CloseMessageBox(box));
    EXPECT_TRUE(StatusBecomes(kestrane, "...Stopped...", Millis(3000)));

    // The worker gave up by itself; with the game there now, Alt+S starts rolling.
    auto game = StartGame("13");
    SetForegroundWindow(kestrane.window());
    wintest::PostAltKey(kestrane.window(), 's');
    EXPECT_TRUE(StatusBecomes(kestrane, "...Running (", Millis(5000)));
    EXPECT_TRUE(wintest::WaitUntil([&] { return CountEvents(standin::ReadJournal(journal_), "reroll") >= 3; },
                                   Millis(10000)));
    EXPECT_EQ(wintest::FindMessageBox(kestrane.id()), nullptr);

    // Alt+T while rolling: the stop button, which ends the rolling.
    wintest::PostAltKey(kestrane.window(), 't');
    EXPECT_TRUE(StatusBecomes(kestrane, "...Stopped...", Millis(10000)));
    // Counted from the stop's Recall, which the game takes after the status.
    const std::size_t stoppedAt = standin::WaitForJournalEndingWith(journal_, "recall", 2).size();
    wintest::PumpMessagesFor(Millis(500));
    EXPECT_EQ(standin::ReadJournal(journal_).size(), stoppedAt) << "the game is still being clicked";
    EXPECT_EQ(kestrane.Close(), DWORD(0));
}

// Stops and closes at random moments: in the batch start, in a click, in a label write.
TEST_F(KestraneRolling, StopAndCloseAtRandomMomentsNeverHang) {
    auto game = StartGame("14");
    std::mt19937 random(20261212u);
    std::uniform_int_distribution<int> delay(0, 400);
    constexpr int Rounds = 60;
    auto kestrane = std::make_unique<KestraneProcess>(dir_.path());
    ASSERT_NE(kestrane->window(), nullptr);
    for (int round = 1; round <= Rounds; ++round) {
        wintest::PressButton(kestrane->Control(IDC_START));
        wintest::PumpMessagesFor(Millis(delay(random)));
        if (round % 10 != 0) {
            ASSERT_GE(TimedStop(*kestrane), 0) << "stop hung in round " << round;
            ASSERT_EQ(kestrane->Text(IDC_STATUS), "...Stopped...") << "round " << round;
        } else {
            ASSERT_EQ(kestrane->Close(Millis(15000)), DWORD(0)) << "close hung in round " << round;
            kestrane = std::make_unique<KestraneProcess>(dir_.path());
            ASSERT_NE(kestrane->window(), nullptr);
        }
    }
    EXPECT_EQ(kestrane->Close(), DWORD(0));
}

}  // namespace
