// A window kept on top over the game, as a notice or a chat window pops up:
// KESTRANE.EXE and the template maker click only the game. A cover that passes
// is waited out with nothing lost; one that stays stops them with a message
// that names it. Read from the screen, a covered strip is never read as a roll.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "roller/click_guard.h"
#include "roller/roller_loop.h"
#include "shell/startup.h"
#include "support/cover_driver.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"
#include "tools/template_maker/maker_pace.h"
#include "tools/template_maker/template_maker.h"

namespace {

using Clock = std::chrono::steady_clock;
using wintest::KestraneProcess;
using wintest::Millis;

std::string TemplateMakerExe() { return wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE"; }

std::size_t CountEvents(const std::vector<standin::JournalRecord>& journal, const char* event) {
    std::size_t count = 0;
    for (const standin::JournalRecord& record : journal) count += record.event == event;
    return count;
}

// Every Store in the journal beat the roll kept before it.
void ExpectEveryStoreBeatsTheKeptRoll(const std::vector<standin::JournalRecord>& journal) {
    std::int32_t kept = 0;
    for (const standin::JournalRecord& record : journal) {
        if (record.event == "store") {
            EXPECT_GT(RollTotalOf(record.kept), kept) << "a Store that did not beat the kept roll";
        }
        kept = RollTotalOf(record.kept);
    }
}

// Each batch Stored after exactly the rolls that beat its best; gives the batches seen.
int ExpectEveryBatchStoredItsBest(const std::vector<standin::JournalRecord>& journal) {
    int batches = 0;
    for (std::size_t at = 0; at < journal.size(); ++at) {
        if (journal[at].event != "recall") continue;
        const standin::BatchSeen batch = standin::CheckBatch(journal, at);
        batches += batch.rerolls > 0;
        at = batch.end > at ? batch.end - 1 : at;
    }
    return batches;
}

class CoverOverTheGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetProcessTexts(); }
    void SetUp() override { ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path())); }

    std::unique_ptr<standin::StandinGame> StartGame(const std::string& options) {
        auto game = std::make_unique<standin::StandinGame>(options + " --journal " + standin::Quoted(journal_),
                                                           dir_.path());
        EXPECT_TRUE(game->ready());
        return game;
    }

    bool StatusBecomes(const KestraneProcess& kestrane, const std::string& prefix, Millis timeout) {
        return wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS).rfind(prefix, 0) == 0; }, timeout);
    }

    std::size_t Rerolls() const { return CountEvents(standin::ReadJournal(journal_), "reroll"); }

    wintest::ScratchDir dir_{"e2e-cover"};
    std::string journal_ = dir_.File("journal.txt");
};

// Three seconds mid-batch, then three and a half from the pause on, so the
// next batch's Recall comes while the cover is up: Kestrane waits both out,
// the covers get no click, and the kept roll is the best Kestrane saw.
TEST_F(CoverOverTheGame, APassingWindowOverTheButtonsGetsNoClickAndLosesNothing) {
    auto game = StartGame("--seed 25");
    cover::CoverWindow midBatch("--over buttons --hidden --for 3000 --title Notice", dir_.File("mid.txt"));
    cover::CoverWindow batchStart("--over buttons --hidden --for 3500 --title Chat", dir_.File("start.txt"));
    ASSERT_NE(midBatch.window(), nullptr);
    ASSERT_NE(batchStart.window(), nullptr);
    KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);

    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil([&] { return Rerolls() >= 10; }, Millis(30000)));
    midBatch.Show();
    ASSERT_TRUE(wintest::WaitUntil([&] { return midBatch.Visible(); }, Millis(2000)));
    wintest::SaveScreenshot("cover-over-the-buttons");
    // A click already under way ends; then the game gets no click until the cover goes.
    wintest::PumpMessagesFor(Millis(500));
    const std::size_t underCover = Rerolls();
    wintest::PumpMessagesFor(Millis(1500));
    EXPECT_TRUE(midBatch.Visible());
    EXPECT_EQ(Rerolls(), underCover) << "a reroll while the buttons were covered";
    EXPECT_TRUE(kestrane.Text(IDC_STATUS).rfind("...Running (", 0) == 0) << kestrane.Text(IDC_STATUS);
    ASSERT_TRUE(midBatch.WaitUntilGone(Millis(5000)));
    ASSERT_TRUE(wintest::WaitUntil([&] { return Rerolls() > underCover; }, Millis(5000))) << "rolling goes on";

    ASSERT_TRUE(StatusBecomes(kestrane, "...Pausing for 2 seconds...", Millis(90000)));
    batchStart.Show();
    ASSERT_TRUE(wintest::WaitUntil([&] { return batchStart.Visible(); }, Millis(2000)));
    // The pause ends 2 s on; the batch start's Recall waits for the cover.
    const auto shown = Clock::now();
    bool rolledUnderCover = false;
    while (batchStart.Visible() && Clock::now() - shown < Millis(8000)) {
        rolledUnderCover = rolledUnderCover || kestrane.Text(IDC_STATUS).rfind("...Running (", 0) == 0;
        wintest::PumpMessagesFor(Millis(20));
    }
    EXPECT_FALSE(rolledUnderCover) << "the batch started under the cover";
    EXPECT_GE(Clock::now() - shown, Millis(3000));
    ASSERT_TRUE(StatusBecomes(kestrane, "...Running (", Millis(5000)));
    const std::size_t secondBatch = Rerolls();
    ASSERT_TRUE(wintest::WaitUntil([&] { return Rerolls() >= secondBatch + 10; }, Millis(30000)));
    ASSERT_EQ(SendMessageA(kestrane.Control(IDC_STOP), BM_CLICK, 0, 0), 0);

    EXPECT_EQ(midBatch.Presses(), 0);
    EXPECT_EQ(batchStart.Presses(), 0);
    // Two batches' Recalls and the stop's, which the game takes after the stop has returned.
    const std::vector<standin::JournalRecord> journal = standin::WaitForJournalEndingWith(journal_, "recall", 4);
    ExpectEveryStoreBeatsTheKeptRoll(journal);
    EXPECT_EQ(ExpectEveryBatchStoredItsBest(journal), 2);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(wintest::PanelScores(kestrane), journal.back().kept) << "the game keeps Kestrane's best";
    EXPECT_EQ(wintest::FindMessageBox(kestrane.id()), nullptr);

    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(midBatch.Close(), DWORD(0));
    EXPECT_EQ(batchStart.Close(), DWORD(0));
    EXPECT_EQ(game->Close(), DWORD(0));
}

TEST_F(CoverOverTheGame, AWindowThatStaysStopsKestraneWithABoxThatNamesIt) {
    auto game = StartGame("--seed 3");
    cover::CoverWindow update("--over buttons --title \"Update ready\"", dir_.File("count.txt"));
    ASSERT_TRUE(update.Visible());
    KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    const std::string bestBefore = kestrane.Text(IDC_BEST);

    const auto started = Clock::now();
    wintest::PressButton(kestrane.Control(IDC_START));
    wintest::MessageBoxSeen seen;
    HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(30000), &seen);
    ASSERT_NE(box, nullptr);
    EXPECT_GE(Clock::now() - started, Millis(CoverWaitMs)) << "the cover was waited out first";
    EXPECT_EQ(seen.caption, "Kestrane");
    EXPECT_EQ(seen.text, CoveredGameText("the window 'Update ready'"));
    EXPECT_EQ(kestrane.Text(IDC_STATUS), "...Stopped...");
    wintest::SaveScreenshot("cover-stays-box");
    ASSERT_TRUE(wintest::CloseMessageBox(box));

    EXPECT_EQ(update.Presses(), 0);
    // The Recall that would start the batch was never sent: the journal holds only its start.
    const std::vector<standin::JournalRecord> journal = standin::ReadJournal(journal_);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].event, "start");
    EXPECT_EQ(kestrane.Text(IDC_BEST), bestBefore) << "no best taken from the screen";

    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(update.Close(), DWORD(0));
    EXPECT_EQ(game->Close(), DWORD(0));
}

// A window that comes over Reroll in the middle of a batch and stays: Kestrane
// stops with the covered message, and first brings the kept roll back with
// Recall, which the window leaves clear, so that a player who goes on from the
// game's screen takes the kept roll, not the last reroll.
TEST_F(CoverOverTheGame, AWindowThatStaysOverRerollMidBatchLeavesTheKeptRollOnTheGame) {
    auto game = StartGame("--seed 5");
    cover::CoverWindow notice("--over reroll --hidden --title Notice", dir_.File("count.txt"));
    ASSERT_NE(notice.window(), nullptr);
    KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);

    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil([&] { return Rerolls() >= 10; }, Millis(30000)));
    notice.Show();
    ASSERT_TRUE(wintest::WaitUntil([&] { return notice.Visible(); }, Millis(2000)));
    wintest::MessageBoxSeen seen;
    HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(CoverWaitMs + 10000), &seen);
    ASSERT_NE(box, nullptr) << "status: " << kestrane.Text(IDC_STATUS);
    // The Recall was made: the message says nothing of one to click.
    EXPECT_EQ(seen.text, CoveredGameText("the window 'Notice'"));
    // The stop's Recall came before the box, the last click of the run.
    const std::vector<standin::JournalRecord> journal =
        standin::WaitForJournalEndingWith(journal_, "recall", standin::RecallsIn(standin::ReadJournal(journal_)));
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back().event, "recall");
    EXPECT_EQ(journal.back().shown, journal.back().kept) << "the game shows the kept roll";
    ExpectEveryStoreBeatsTheKeptRoll(journal);
    wintest::SaveScreenshot("cover-over-reroll-box");
    ASSERT_TRUE(wintest::CloseMessageBox(box));
    EXPECT_EQ(notice.Presses(), 0);
    EXPECT_EQ(standin::ReadJournal(journal_).size(), journal.size()) << "a click after the stop's Recall";

    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(notice.Close(), DWORD(0));
    EXPECT_EQ(game->Close(), DWORD(0));
}

// `collect` under a cover that stays: no click, exit 1 with the message (the
// cover has no title, so its class names it), and the file as it was.
TEST_F(CoverOverTheGame, CollectUnderAWindowThatStaysExitsWithTheMessageAndLeavesTheFile) {
    // The screen shows only known values, and the 3 is missing: collect must reroll.
    standin::WriteScript(dir_.File("script.txt"), {{10, 10, 10, 10, 10, 10}});
    auto game = StartGame("--seed 4 --script " + standin::Quoted(dir_.File("script.txt")));
    const std::string file = dir_.File("KESTRANE.DAT");
    std::vector<unsigned char> partial = wintest::ReadFileBytes(file);
    ASSERT_EQ(partial.size(), TemplateFileSize);
    std::fill_n(partial.begin() + static_cast<std::ptrdiff_t>(TemplateRecordOffset(LowestScore)), PixelBlockSize, 0);
    wintest::WriteFileBytes(file, partial);
    cover::CoverWindow untitled("--over buttons --title \"\"", dir_.File("count.txt"));
    ASSERT_TRUE(untitled.Visible());

    wintest::ProgramRun run =
        wintest::RunToExitCapturingOutput(standin::Quoted(TemplateMakerExe()) + " collect", dir_.path());
    EXPECT_EQ(run.exitCode, 1u);
    // The pace it began to learn at, then why it stopped.
    EXPECT_EQ(wintest::WithoutCarriageReturns(run.err),
              MakerPaceText(PaceShown::Learning) + "\n" +
                  wintest::WithoutCarriageReturns(
                      CoveredGameText("a window with no title (class 'KestraneCoverWindow')") + "\n"));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(untitled.Presses(), 0);
    EXPECT_TRUE(wintest::ReadFileBytes(file) == partial) << "the file was touched";
    EXPECT_EQ(CountEvents(standin::ReadJournal(journal_), "reroll"), 0u);

    EXPECT_EQ(untitled.Close(), DWORD(0));
    EXPECT_EQ(game->Close(), DWORD(0));
}

// The template maker's Auto under a cover that stays: it stops, and its status
// line says why, with no click made.
TEST_F(CoverOverTheGame, AutoUnderAWindowThatStaysStopsAndSaysWhyInItsStatus) {
    auto game = StartGame("--seed 6");
    // The stand-in's own file without its 3, so Auto must reroll.
    const std::string file = dir_.File("KESTRANE.DAT");
    std::vector<unsigned char> bytes = standin::Thresholded(wintest::ReadFileBytes(file));
    std::fill_n(bytes.begin(), PixelBlockSize, 0);
    wintest::WriteFileBytes(file, bytes);
    if (standin::ReadJournal(journal_).back().shown[Dexterity] == 3) GTEST_SKIP() << "a 3 on show: nothing to roll for";
    cover::CoverWindow chat("--over buttons --title Chat", dir_.File("count.txt"));
    ASSERT_TRUE(chat.Visible());

    wintest::ChildProcess maker(standin::Quoted(TemplateMakerExe()), dir_.path());
    HWND window =
        wintest::WaitForTopLevelWindow(TemplateMakerWindowClass, TemplateMakerName, maker.id(), Millis(15000));
    ASSERT_NE(window, nullptr);
    const auto status = [&] { return wintest::ControlText(GetDlgItem(window, IDC_MAKER_STATUS)); };
    ASSERT_TRUE(wintest::WaitUntil([&] { return status().find("Known (15 of 16)") != std::string::npos; },
                                   Millis(5000)));
    wintest::PressButton(GetDlgItem(window, IDC_MAKER_AUTO));
    std::string seen;
    ASSERT_TRUE(wintest::WaitUntil(
        [&] {
            seen = status();
            return seen.find("Auto stopped.") != std::string::npos;
        },
        Millis(30000)))
        << seen;
    // One paragraph: the status line has room for five lines.
    CrLf = "";
    const std::string expected = CoveredGameText("the window 'Chat'") + " Auto stopped.";
    SetProcessTexts();
    const std::size_t gap = expected.find("game.Close");
    ASSERT_NE(gap, std::string::npos);
    EXPECT_EQ(seen, expected.substr(0, gap + 5) + " " + expected.substr(gap + 5));
    wintest::SaveScreenshot("cover-stops-auto", Millis(300));
    EXPECT_EQ(chat.Presses(), 0);
    EXPECT_EQ(CountEvents(standin::ReadJournal(journal_), "reroll"), 0u);

    PostMessageA(window, WM_CLOSE, 0, 0);
    // An 18/nn Strength on show is kept for a save when the class saved is
    // a warrior's: then the close asks first.
    if (HWND box = wintest::WaitForMessageBox(maker.id(), Millis(3000))) PostMessageA(box, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(maker.WaitForExit(Millis(10000)), 0u);
    EXPECT_EQ(chat.Close(), DWORD(0));
    EXPECT_EQ(game->Close(), DWORD(0));
}

// Read from the screen (the stand-in's --layered), a window over the Strength
// area alone would read as a fighter's 18/nn and Store rolls worse than the
// kept one. Covered, the strip reads as nothing: those rolls are skipped.
TEST_F(CoverOverTheGame, AWindowOverTheStripIsNeverReadAsARoll) {
    auto game = StartGame("--seed 7 --layered");
    cover::CoverWindow strength("--over strength --hidden --for 6000", dir_.File("count.txt"));
    ASSERT_NE(strength.window(), nullptr);
    KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);

    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil([&] { return Rerolls() >= 3; }, Millis(30000)));
    ASSERT_EQ(wintest::CaptionBeforeOdds(kestrane.window()), "Kestrane - reading the screen");
    strength.Show();
    ASSERT_TRUE(wintest::WaitUntil([&] { return strength.Visible(); }, Millis(2000)));
    wintest::SaveScreenshot("cover-over-the-strength-area");
    ASSERT_TRUE(strength.WaitUntilGone(Millis(10000)));
    ASSERT_TRUE(StatusBecomes(kestrane, "...Pausing for 2 seconds...", Millis(90000)));
    ASSERT_EQ(SendMessageA(kestrane.Control(IDC_STOP), BM_CLICK, 0, 0), 0);

    // Up to the batch's closing Recall.
    const std::vector<standin::JournalRecord> journal = standin::WaitForJournalEndingWith(journal_, "recall", 2);
    // Rolls under the cover that beat the best were skipped, not Stored.
    ExpectEveryStoreBeatsTheKeptRoll(journal);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(wintest::PanelScores(kestrane), journal.back().kept);
    // The rolls under the cover were read, as nothing, and skipped.
    const std::string caption = wintest::WindowText(kestrane.window());
    EXPECT_NE(caption.find("unreadable, skipped"), std::string::npos) << caption;
    EXPECT_EQ(strength.Presses(), 0);

    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(strength.Close(), DWORD(0));
    EXPECT_EQ(game->Close(), DWORD(0));
}

}  // namespace
