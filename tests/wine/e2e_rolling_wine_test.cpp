// KESTRANE.EXE rolling against the stand-in game, driven from outside: batches,
// the kept roll, stop and start at the various moments, closing while it rolls,
// and the game missing.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "common/control_ids.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"

namespace {

using Clock = std::chrono::steady_clock;
using wintest::KestraneProcess;
using wintest::Millis;

const char SetupMessage[] =
    "Cannot find a window with the title 'Baldur's Gate - Tales of the Sword Coast' or the window is "
    "minimized.\r\n\r\nFor this program to work properly you must have your Windows Desktop sized to "
    "1024x768, be runnning BG in a window, and have BG set to it's default brightness levels.\r\n\r\nTo run "
    "BG in windowed mode start the game and press 'Alt+Enter'.";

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

// The number after the tab of a score label ("Str:\t 13").
int LabelScore(const std::string& text) {
    const auto tab = text.find('\t');
    return tab == std::string::npos ? -1 : std::stoi(text.substr(tab + 1));
}

// The scores the panel shows, in the game's order.
AbilityScores PanelScores(const KestraneProcess& kestrane) {
    AbilityScores scores{};
    scores[Strength] = LabelScore(kestrane.Text(IDC_STR));
    scores[Dexterity] = LabelScore(kestrane.Text(IDC_DEX));
    scores[Constitution] = LabelScore(kestrane.Text(IDC_CON));
    scores[Intelligence] = LabelScore(kestrane.Text(IDC_INT));
    scores[Wisdom] = LabelScore(kestrane.Text(IDC_WIS));
    scores[Charisma] = LabelScore(kestrane.Text(IDC_CHR));
    return scores;
}

class KestraneRolling : public ::testing::Test {
protected:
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
    // finished; gives its time, or -1 when it did not finish within 10 s.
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
    EXPECT_EQ(kestrane.Text(IDC_TOTAL), "Total Rolls: 100");
    const auto journal = standin::ReadJournal(journal_);
    ASSERT_FALSE(journal.empty());
    const standin::JournalRecord& last = journal.back();
    EXPECT_EQ(last.event, "recall");
    EXPECT_EQ(PanelScores(kestrane), last.kept) << "the panel shows the game's kept roll";

    // The kept roll is the best of the batch: no roll shown beat it, and every Store raised the best.
    const standin::BatchVerdict batch = standin::JudgeBatch(journal);
    EXPECT_EQ(batch.fault, "");
    EXPECT_EQ(batch.rerolls, 100);
    const int stores = batch.stores;
    const std::string heading = "BEST ROLL ... " + std::to_string(RollTotalOf(last.kept)) + " (# " +
                                std::to_string(stores) + ")";
    EXPECT_EQ(kestrane.Text(IDC_BEST), heading);

    // Stop during the pause.
    const long long pauseStop = TimedStop(kestrane);
    std::printf("stop during the pause took %lld ms\n", pauseStop);
    ASSERT_GE(pauseStop, 0) << "the stop did not finish";
    EXPECT_LT(pauseStop, 1000);
    EXPECT_EQ(kestrane.Text(IDC_STATUS), "...Stopped...");
    EXPECT_TRUE(wintest::WaitUntil([&] { return ThreadCount(kestrane.id()) == idleThreads; }, Millis(3000)));

    // Start again; a stop while rolling keeps the panel's texts and the counts.
    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(StatusBecomes(kestrane, "...Running (", Millis(5000)));
    wintest::PumpMessagesFor(Millis(1500));
    const long long rollingStop = TimedStop(kestrane);
    std::printf("stop while rolling took %lld ms\n", rollingStop);
    ASSERT_GE(rollingStop, 0) << "the stop did not finish";
    EXPECT_EQ(kestrane.Text(IDC_STATUS), "...Stopped...");
    EXPECT_EQ(kestrane.Text(IDC_TOTAL), "Total Rolls: 100") << "a cut batch adds nothing";

    // And again: the next completed batch brings the total to 200, improvements counted on.
    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_TOTAL) == "Total Rolls: 200"; }, Millis(60000)));
    const std::string best200 = kestrane.Text(IDC_BEST);
    const int improvements = std::stoi(best200.substr(best200.find("(#") + 2));
    EXPECT_GE(improvements, stores);

    // Closing while it rolls: the worker ends first, the exit code is 0.
    ASSERT_TRUE(StatusBecomes(kestrane, "...Running (", Millis(10000)));
    const auto closing = Clock::now();
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    std::printf("close while rolling to exit: %lld ms\n", MillisSince(closing));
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

TEST_F(KestraneRolling, MissingGameGivesTheSetupBoxAndAStartAfterThatRolls) {
    KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    wintest::MessageBoxSeen seen;
    HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(10000), &seen);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(seen.caption, "Kestrane");
    EXPECT_EQ(seen.text, SetupMessage);
    EXPECT_TRUE(wintest::CloseMessageBox(box));
    EXPECT_TRUE(StatusBecomes(kestrane, "...Stopped...", Millis(3000)));

    // The worker gave up by itself; with the game there now, the start button rolls.
    auto game = StartGame("13");
    wintest::PressButton(kestrane.Control(IDC_START));
    EXPECT_TRUE(StatusBecomes(kestrane, "...Running (", Millis(5000)));
    EXPECT_TRUE(wintest::WaitUntil(
        [&] {
            const auto journal = standin::ReadJournal(journal_);
            return std::count_if(journal.begin(), journal.end(), [](const auto& r) { return r.event == "reroll"; }) >= 3;
        },
        Millis(10000)));
    EXPECT_EQ(wintest::FindMessageBox(kestrane.id()), nullptr);
    ASSERT_GE(TimedStop(kestrane), 0);
    EXPECT_EQ(kestrane.Close(), DWORD(0));
}

// Stops and closes at random moments: in the batch start, in a click, in a label write.
TEST_F(KestraneRolling, StopAndCloseAtRandomMomentsNeverHang) {
    auto game = StartGame("14");
    std::mt19937 random(20261212u);
    std::uniform_int_distribution<int> delay(0, 400);
    constexpr int Rounds = 60;
    int stops = 0;
    int closes = 0;
    long long longestStop = 0;
    long long longestClose = 0;
    auto kestrane = std::make_unique<KestraneProcess>(dir_.path());
    ASSERT_NE(kestrane->window(), nullptr);
    for (int round = 1; round <= Rounds; ++round) {
        wintest::PressButton(kestrane->Control(IDC_START));
        wintest::PumpMessagesFor(Millis(delay(random)));
        if (round % 10 != 0) {
            const long long took = TimedStop(*kestrane);
            ASSERT_GE(took, 0) << "stop hung in round " << round;
            ASSERT_EQ(kestrane->Text(IDC_STATUS), "...Stopped...") << "round " << round;
            longestStop = std::max(longestStop, took);
            ++stops;
        } else {
            const auto start = Clock::now();
            ASSERT_EQ(kestrane->Close(Millis(15000)), DWORD(0)) << "close hung in round " << round;
            longestClose = std::max(longestClose, MillisSince(start));
            ++closes;
            kestrane = std::make_unique<KestraneProcess>(dir_.path());
            ASSERT_NE(kestrane->window(), nullptr);
        }
    }
    std::printf("tried %d stops (longest %lld ms) and %d closes (longest %lld ms to exit)\n", stops, longestStop,
                closes, longestClose);
    EXPECT_EQ(kestrane->Close(), DWORD(0));
}

}  // namespace
