// The real programs against the stand-in in --layered mode, a game whose window
// DC gives no picture of the scores: the template maker makes the stand-in's own
// file from the screen, and Kestrane, starting over the score strip, moves off
// it and rolls a batch that the journal confirms.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "common/control_ids.h"
#include "roller/capture_source.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"
#include "tools/template_maker/template_maker.h"

namespace {

using wintest::Millis;
using wintest::ProgramRun;

class LayeredGame : public ::testing::Test {
protected:
    ProgramRun RunMaker(const std::string& arguments) {
        ProgramRun run = wintest::RunToExitCapturingOutput(
            standin::Quoted(wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE") + " " + arguments, dir_.path());
        run.out = wintest::WithoutCarriageReturns(run.out);
        run.err = wintest::WithoutCarriageReturns(run.err);
        return run;
    }

    wintest::ScratchDir dir_{"layered"};
    std::string journal_ = dir_.File("journal.txt");
};

TEST_F(LayeredGame, TemplateMakerCapturesTheStandinsOwnFileFromTheScreen) {
    standin::WriteScript(dir_.File("script.txt"),
                         {{3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14}, {15, 16, 17, 18, 9, 10}});
    standin::StandinGame game("--layered --seed 5 --script " + standin::Quoted(dir_.File("script.txt")), dir_.path());
    ASSERT_TRUE(game.ready());

    const std::string note = SourceNote(CaptureSource::Screen) + "\n";
    for (const char* values : {"3,4,5,6,7,8", "9,10,11,12,13,14", "15,16,17,18,9,10"}) {
        if (values[0] != '3') {
            ASSERT_EQ(RunMaker("reroll").exitCode, 0u);
        }
        const ProgramRun run = RunMaker(std::string("capture ") + values);
        ASSERT_EQ(run.exitCode, 0u) << values << ": " << run.err;
        EXPECT_EQ(run.err, note) << values;
    }
    wintest::ScratchDir standinDir("layered-standin");
    ASSERT_TRUE(standin::WriteStandinTemplates(standinDir.path()));
    const auto standinFile = wintest::ReadFileBytes(standinDir.File("KESTRANE.DAT"));
    ASSERT_EQ(standinFile.size(), TemplateFileSize);
    EXPECT_TRUE(wintest::ReadFileBytes(dir_.File("KESTRANE.DAT")) == standin::Thresholded(standinFile))
        << "the file made from the screen is not the stand-in's own";

    // A mage's: a fighter's file without 18/nn looks would say so too.
    const ProgramRun read = RunMaker("read --class mage");
    ASSERT_EQ(read.exitCode, 0u) << read.err;
    EXPECT_EQ(read.out, ReadScoresText({15, 16, 17, 18, 9, 10}));
    EXPECT_EQ(read.err, note);

    // The window reads the same way and says so in its title.
    wintest::ChildProcess maker(
        standin::Quoted(wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE") + " --class mage", dir_.path());
    const HWND window = wintest::WaitForTopLevelWindow(TemplateMakerWindowClass, nullptr, maker.id(), Millis(15000));
    ASSERT_NE(window, nullptr);
    // Its title is set once the first capture has chosen the source.
    EXPECT_TRUE(wintest::WaitUntil(
        [&] { return wintest::WindowText(window) == "Kestrane Templates - reading the screen"; }, Millis(5000)))
        << wintest::WindowText(window);
    // The status line follows the title a moment later.
    const HWND status = GetDlgItem(window, IDC_MAKER_STATUS);
    EXPECT_TRUE(wintest::WaitUntil(
        [&] { return wintest::ControlText(status).find("All six are known already") != std::string::npos; },
        Millis(5000)))
        << wintest::ControlText(status);
    wintest::SaveScreenshot("layered-template-maker", Millis(300));
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(maker.WaitForExit(Millis(10000)), 0u);
}

TEST_F(LayeredGame, KestraneMovesOffTheScoresAndRollsABatchFromTheScreen) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    standin::StandinGame game("--layered --seed 77 --journal " + standin::Quoted(journal_), dir_.path());
    ASSERT_TRUE(game.ready());
    wintest::KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    // Over the upper part of the game's score strip, clear of its buttons (at
    // 331 below its top): under Wine here the game cannot be brought over it.
    RECT gameRect{};
    ASSERT_TRUE(GetWindowRect(game.window(), &gameRect));
    ASSERT_TRUE(SetWindowPos(kestrane.window(), nullptr, gameRect.left + 350, gameRect.top - 160, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER));
    wintest::PumpMessagesFor(Millis(300));
    POINT client{0, 0};
    ClientToScreen(game.window(), &client);
    const PixelRect strip = ScoreStripOnScreen(client.x, client.y);
    const RECT stripRect{strip.left, strip.top, strip.right, strip.bottom};
    RECT own{};
    RECT overlap{};
    ASSERT_TRUE(GetWindowRect(kestrane.window(), &own));
    ASSERT_TRUE(IntersectRect(&overlap, &own, &stripRect)) << "the test needs Kestrane over the strip at first";
    const std::size_t beforeBatch = standin::ReadJournal(journal_).size();

    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS).rfind("...Pausing for", 0) == 0; },
                                   Millis(120000)))
        << "status: " << kestrane.Text(IDC_STATUS);
    wintest::SaveScreenshot("layered-kestrane");

    EXPECT_EQ(wintest::CaptionBeforeOdds(kestrane.window()), "Kestrane - reading the screen");
    ASSERT_TRUE(GetWindowRect(kestrane.window(), &own));
    EXPECT_FALSE(IntersectRect(&overlap, &own, &stripRect))
        << "Kestrane still covers the strip at " << own.left << "," << own.top;

    // Up to the batch's closing Recall, which the game takes after the status.
    const auto records = standin::WaitForJournalEndingWith(journal_, "recall", 2);
    const standin::BatchVerdict batch =
        standin::JudgeBatch({records.begin() + static_cast<std::ptrdiff_t>(beforeBatch), records.end()});
    EXPECT_EQ(batch.fault, "");
    EXPECT_EQ(batch.rerolls, 100);
    EXPECT_GT(batch.stores, 0);
    EXPECT_EQ(wintest::PanelScores(kestrane), batch.kept) << "the panel shows the roll the game kept";

    wintest::PressButton(kestrane.Control(IDC_STOP));
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

}  // namespace
