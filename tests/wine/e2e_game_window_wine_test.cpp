// The game's window as the player leaves it during a batch, end to end: a game
// that draws its scores in a popup window of its own is read through that
// popup, by the template maker and by Kestrane, since only another program's
// window covers the game; a game closed or minimized mid-batch stops Kestrane
// with the message for a missing game, never as a window over the buttons; a
// stop while a window over Store is waited out leaves the better roll on the
// game's screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "roller/capture_source.h"
#include "roller/click_guard.h"
#include "roller/roller_loop.h"
#include "shell/startup.h"
#include "support/cover_driver.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"
#include "tools/template_maker/template_maker.h"

namespace {

using wintest::Millis;
using wintest::ProgramRun;

std::size_t CountEvents(const std::vector<standin::JournalRecord>& journal, const char* event) {
    std::size_t count = 0;
    for (const standin::JournalRecord& record : journal) count += record.event == event;
    return count;
}

class GameWindowDuringABatch : public ::testing::Test {
protected:
    // SetupMessageText() joins its lines with the process's own line break.
    static void SetUpTestSuite() { SetProcessTexts(); }

    ProgramRun RunMaker(const std::string& arguments) {
        ProgramRun run = wintest::RunToExitCapturingOutput(
            standin::Quoted(wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE") + " " + arguments, dir_.path());
        run.out = wintest::WithoutCarriageReturns(run.out);
        run.err = wintest::WithoutCarriageReturns(run.err);
        return run;
    }

    std::size_t Rerolls() const { return CountEvents(standin::ReadJournal(journal_), "reroll"); }

    wintest::ScratchDir dir_{"e2e-game-window"};
    std::string journal_ = dir_.File("journal.txt");
};

// The popup over the strip takes hit tests like any window, and the game's own
// DC is black under it: read from the screen, the strip shows the popup, and
// the maker captures the stand-in's own records from it.
TEST_F(GameWindowDuringABatch, TheTemplateMakerCapturesFromTheGamesOwnPopup) {
    standin::WriteScript(dir_.File("script.txt"),
                         {{3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14}, {15, 16, 17, 18, 9, 10}});
    standin::StandinGame game("--scores-popup --seed 5 --script " + standin::Quoted(dir_.File("script.txt")),
                              dir_.path());
    ASSERT_TRUE(game.ready());
    // The case holds: the window at the strip is the stand-in's popup, owned by its window.
    POINT strength{ScoreAreaLeft + 2, ScoreAreaTops[Strength] + 2};
    ClientToScreen(game.window(), &strength);
    ASSERT_TRUE(wintest::WaitUntil([&] { return WindowFromPoint(strength) != game.window(); }, Millis(3000)));
    const HWND popup = GetAncestor(WindowFromPoint(strength), GA_ROOT);
    ASSERT_EQ(GetWindow(popup, GW_OWNER), game.window());
    wintest::SaveScreenshot("game-own-popup");

    const std::string note = SourceNote(CaptureSource::Screen) + "\n";
    for (const char* values : {"3,4,5,6,7,8", "9,10,11,12,13,14", "15,16,17,18,9,10"}) {
        if (values[0] != '3') {
            ASSERT_EQ(RunMaker("reroll").exitCode, 0u);
        }
        const ProgramRun run = RunMaker(std::string("capture ") + values);
        ASSERT_EQ(run.exitCode, 0u) << values << ": " << run.err;
        EXPECT_EQ(run.err, note) << values;
    }
    wintest::ScratchDir standinDir("game-window-standin");
    ASSERT_TRUE(standin::WriteStandinTemplates(standinDir.path()));
    const auto standinFile = wintest::ReadFileBytes(standinDir.File("KESTRANE.DAT"));
    ASSERT_EQ(standinFile.size(), TemplateFileSize);
    EXPECT_TRUE(wintest::ReadFileBytes(dir_.File("KESTRANE.DAT")) == standin::Thresholded(standinFile))
        << "the file made through the popup is not the stand-in's own";
    EXPECT_EQ(game.Close(), DWORD(0));
}

// Kestrane reads every roll through the popup and Stores each better one: the
// three scripted at the batch's start among them, and the game keeps its best.
TEST_F(GameWindowDuringABatch, KestraneStoresTheBetterRollsTheGamesOwnPopupShows) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    standin::WriteScript(dir_.File("script.txt"), {{8, 8, 8, 8, 8, 8},
                                                   {9, 9, 9, 9, 9, 9},
                                                   {3, 3, 3, 3, 3, 3},
                                                   {10, 10, 10, 10, 10, 10},
                                                   {12, 12, 12, 12, 12, 12}});
    standin::StandinGame game("--scores-popup --seed 31 --script " + standin::Quoted(dir_.File("script.txt")) +
                                  " --journal " + standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());
    wintest::KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    const std::size_t beforeBatch = standin::ReadJournal(journal_).size();

    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS).rfind("...Pausing for", 0) == 0; },
                                   Millis(120000)))
        << "status: " << kestrane.Text(IDC_STATUS);
    ASSERT_EQ(SendMessageA(kestrane.Control(IDC_STOP), BM_CLICK, 0, 0), 0);

    const std::string caption = wintest::CaptionBeforeOdds(kestrane.window());
    EXPECT_EQ(caption, "Kestrane - reading the screen") << "no roll may be skipped as unreadable";
    // Up to the batch's closing Recall, which the game takes after the status.
    const auto records = standin::WaitForJournalEndingWith(journal_, "recall", 2);
    const standin::BatchVerdict batch =
        standin::JudgeBatch({records.begin() + static_cast<std::ptrdiff_t>(beforeBatch), records.end()});
    EXPECT_EQ(batch.fault, "");
    EXPECT_EQ(batch.rerolls, 100);
    EXPECT_GE(batch.stores, 3);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(wintest::PanelScores(kestrane), records.back().kept) << "the game keeps Kestrane's best";

    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

// Closed or minimized a few seconds into a batch, the game is named as missing
// at the next click, with the setup message, and Kestrane clicks nothing more.
TEST_F(GameWindowDuringABatch, AGameClosedOrMinimizedMidBatchStopsKestraneWithTheSetupMessage) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close ? "closed" : "minimized");
        wintest::ScratchDir journalDir(close ? "game-closed" : "game-minimized");
        const std::string journal = journalDir.File("journal.txt");
        standin::StandinGame game("--seed 12 --journal " + standin::Quoted(journal), dir_.path());
        ASSERT_TRUE(game.ready());
        wintest::KestraneProcess kestrane(dir_.path());
        ASSERT_NE(kestrane.window(), nullptr);

        wintest::PressButton(kestrane.Control(IDC_START));
        ASSERT_TRUE(wintest::WaitUntil([&] { return CountEvents(standin::ReadJournal(journal), "reroll") >= 10; },
                                       Millis(30000)));
        if (close) {
            ASSERT_EQ(game.Close(), DWORD(0));
        } else {
            ShowWindow(game.window(), SW_MINIMIZE);
            ASSERT_TRUE(wintest::WaitUntil([&] { return IsIconic(game.window()) != FALSE; }, Millis(3000)));
        }
        const std::size_t rerollsThen = CountEvents(standin::ReadJournal(journal), "reroll");
        wintest::MessageBoxSeen seen;
        // Well within the cover's wait, which the box must not come from.
        HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(CoverWaitMs), &seen);
        ASSERT_NE(box, nullptr) << "status: " << kestrane.Text(IDC_STATUS);
        EXPECT_EQ(seen.caption, "Kestrane");
        // A minimized game shows the last reroll again once restored, and no
        // click reaches it now: the message asks for the Recall. A closed one shows nothing.
        const std::vector<standin::JournalRecord> records = standin::ReadJournal(journal);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(seen.text, close ? SetupMessageText()
                                   : SetupMessageText() + CrLf + CrLf +
                                         KeptRollNotRecalledText(RollTotalOf(records.back().kept)));
        EXPECT_EQ(kestrane.Text(IDC_STATUS), "...Stopped...");
        wintest::SaveScreenshot(close ? "game-closed-box" : "game-minimized-box");
        ASSERT_TRUE(wintest::CloseMessageBox(box));
        // A click under way when the game went may have reached it; none after.
        EXPECT_LE(CountEvents(standin::ReadJournal(journal), "reroll"), rerollsThen + 1);

        EXPECT_EQ(kestrane.Close(), DWORD(0));
        if (!close) {
            EXPECT_EQ(game.Close(), DWORD(0));
        }
    }
}

// A game window that shows the screen in a way Kestrane cannot place
// (smoothed at one and a half times its size): Kestrane clicks nothing there,
// and says what size it found and what to do; the template maker reads nothing
// there. A window resized in the middle of a batch shows the screen elsewhere
// (here unscaled in the middle of the larger client): it is found again before
// the next click, and the batch goes on by the rules at the new place.
TEST_F(GameWindowDuringABatch, AScreenItCannotPlaceIsNeverClickedAndOneResizedMidBatchIsFoundAgain) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    {
        SCOPED_TRACE("smoothed at 1.5x from the start");
        wintest::ScratchDir journalDir("smoothed");
        const std::string journal = journalDir.File("journal.txt");
        standin::StandinGame game("--scale 1.5 --smooth --seed 12 --journal " + standin::Quoted(journal), dir_.path());
        ASSERT_TRUE(game.ready());
        const ProgramRun read = RunMaker("read");
        EXPECT_EQ(read.exitCode, DWORD(1));
        EXPECT_NE(read.err.find(wintest::WithoutCarriageReturns(UnplacedScreenText(960, 720))), std::string::npos)
            << read.err;
        wintest::KestraneProcess kestrane(dir_.path());
        ASSERT_NE(kestrane.window(), nullptr);
        wintest::PressButton(kestrane.Control(IDC_START));
        wintest::MessageBoxSeen seen;
        HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(CoverWaitMs), &seen);
        ASSERT_NE(box, nullptr) << "status: " << kestrane.Text(IDC_STATUS);
        EXPECT_EQ(seen.caption, "Kestrane");
        EXPECT_EQ(seen.text, UnplacedScreenText(960, 720));
        EXPECT_EQ(kestrane.Text(IDC_STATUS), "...Stopped...");
        wintest::SaveScreenshot("smoothed-box");
        ASSERT_TRUE(wintest::CloseMessageBox(box));
        const std::vector<standin::JournalRecord> events = standin::ReadJournal(journal);
        EXPECT_EQ(CountEvents(events, "reroll") + CountEvents(events, "recall") + CountEvents(events, "store"), 0u)
            << "a click on a screen Kestrane could not place";
        EXPECT_EQ(kestrane.Close(), DWORD(0));
        EXPECT_EQ(game.Close(), DWORD(0));
    }
    {
        SCOPED_TRACE("resized mid-batch");
        wintest::ScratchDir journalDir("resized");
        const std::string journal = journalDir.File("journal.txt");
        standin::StandinGame game("--seed 12 --journal " + standin::Quoted(journal), dir_.path());
        ASSERT_TRUE(game.ready());
        wintest::KestraneProcess kestrane(dir_.path());
        ASSERT_NE(kestrane.window(), nullptr);
        wintest::PressButton(kestrane.Control(IDC_START));
        ASSERT_TRUE(wintest::WaitUntil([&] { return CountEvents(standin::ReadJournal(journal), "reroll") >= 10; },
                                       Millis(30000)));
        // A wrapper's window dragged larger: the client grows, the screen moves to its middle.
        RECT frame{};
        GetWindowRect(game.window(), &frame);
        SetWindowPos(game.window(), nullptr, 0, 0, frame.right - frame.left + 160, frame.bottom - frame.top + 120,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Every reroll of the batch made, clicked where the screen is now.
        ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS).rfind("...Pausing for", 0) == 0; },
                                       Millis(60000)))
            << "status: " << kestrane.Text(IDC_STATUS);
        EXPECT_EQ(wintest::FindMessageBox(kestrane.id()), nullptr);
        const auto records = standin::WaitForJournalEndingWith(journal, "recall", 2);
        std::size_t firstRecall = 0;
        while (firstRecall < records.size() && records[firstRecall].event != "recall") ++firstRecall;
        const standin::BatchVerdict batch = standin::JudgeBatch({records.begin() + static_cast<std::ptrdiff_t>(firstRecall),
                                                                 records.end()});
        EXPECT_EQ(batch.fault, "");
        EXPECT_EQ(batch.rerolls, BatchSize);
        EXPECT_EQ(wintest::PanelScores(kestrane), records.back().kept) << "the game keeps Kestrane's best";
        EXPECT_EQ(kestrane.Close(), DWORD(0));
        EXPECT_EQ(game.Close(), DWORD(0));
    }
}

// A window over Store alone: the better roll's Store waits for it, and a stop
// then makes no Recall of the older kept roll. The better roll stays on the
// game's screen, and the caption names it and asks for a click on Store.
TEST_F(GameWindowDuringABatch, AStopWhileACoverOverStoreIsWaitedOutLeavesTheBetterRollOnScreen) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    const AbilityScores better{14, 13, 15, 12, 16, 11};
    standin::WriteScript(dir_.File("script.txt"),
                         {{10, 10, 10, 10, 10, 10}, {3, 3, 3, 3, 3, 3}, {4, 4, 4, 4, 4, 4}, better});
    standin::StandinGame game("--seed 8 --script " + standin::Quoted(dir_.File("script.txt")) + " --journal " +
                                  standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());
    // Store's face, clear of Recall beside it (97 pixels on).
    RECT outer{};
    ASSERT_TRUE(GetWindowRect(game.window(), &outer));
    const std::string rect = std::to_string(outer.left + StoreButtonX - 30) + "," +
                             std::to_string(outer.top + GameButtonY - 15) + ",60,30";
    cover::CoverWindow store("--rect " + rect + " --title Notice", dir_.File("count.txt"));
    ASSERT_TRUE(store.Visible());
    wintest::KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);

    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil(
        [&] {
            const auto journal = standin::ReadJournal(journal_);
            return !journal.empty() && journal.back().shown == better;
        },
        Millis(30000)));
    // In the cover's wait: the Store's move has put the pointer on Store, the
    // press waits for the cover to go.
    const POINT storePoint{outer.left + StoreButtonX, outer.top + GameButtonY};
    ASSERT_TRUE(wintest::WaitUntil(
        [&] {
            POINT at{};
            return GetCursorPos(&at) && std::abs(at.x - storePoint.x) <= 1 && std::abs(at.y - storePoint.y) <= 1;
        },
        Millis(10000)));
    EXPECT_EQ(kestrane.Text(IDC_STATUS).rfind("...Running (", 0), 0u) << kestrane.Text(IDC_STATUS);
    wintest::PressButton(kestrane.Control(IDC_STOP));
    ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS) == "...Stopped..."; }, Millis(10000)));
    wintest::PumpMessagesFor(Millis(500));
    wintest::SaveScreenshot("stop-under-a-cover-over-store");

    const auto journal = standin::ReadJournal(journal_);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back().event, "reroll") << "no click after the better roll";
    EXPECT_EQ(journal.back().shown, better);
    EXPECT_EQ(journal.back().kept, (AbilityScores{10, 10, 10, 10, 10, 10}));
    EXPECT_EQ(CountEvents(journal, "store"), 0u);
    EXPECT_EQ(store.Presses(), 0);
    const std::string caption = wintest::WindowText(kestrane.window());
    EXPECT_NE(caption.find(BetterRollNotStoredNote(better)), std::string::npos) << caption;
    EXPECT_EQ(wintest::FindMessageBox(kestrane.id()), nullptr);

    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(store.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

}  // namespace
