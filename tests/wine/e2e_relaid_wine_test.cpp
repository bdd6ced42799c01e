// Another release's ability screen, laid out otherwise (the stand-in's
// --layout relaid in a larger client): the template maker's `layout` finds
// its six scores and tells its total apart, collect and capture make a full
// file from it, and Kestrane rolls two batches with it by the rules, the game
// keeping the best roll Kestrane shows. Wrong buttons, and a wrong layout
// file, are named and nothing is clicked for them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/control_ids.h"
#include "roller/roller_loop.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"
#include "templates/layout_file.h"
#include "templates/screen_layout.h"
#include "support/journal_expectations.h"
#include "tools/soak/soak_checks.h"
#include "tools/template_maker/template_maker.h"

namespace {

using wintest::Millis;
using wintest::ProgramRun;

std::string TemplateMakerExe() { return wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE"; }

// The re-laid screen is centred in the 800x600 client, at (80, 60); its
// buttons' centres (tools/standin/standin_layout.cpp) in client pixels.
constexpr char RelaidOptions[] = "--layout relaid --client 800x600";
constexpr char RerollPoint[] = "598,485";
constexpr char StorePoint[] = "378,485";
constexpr char RecallPoint[] = "488,485";

class RelaidGameScreen : public ::testing::Test {
protected:
    ProgramRun RunMaker(const std::string& arguments) {
        ProgramRun run = wintest::RunToExitCapturingOutput(standin::Quoted(TemplateMakerExe()) + " " + arguments,
                                                           dir_.path());
        run.out = wintest::WithoutCarriageReturns(run.out);
        run.err = wintest::WithoutCarriageReturns(run.err);
        return run;
    }
    std::string Layout() const { return dir_.File("KESTRANE.LAY"); }
    void WriteLayout(const std::string& text) const { std::ofstream(Layout(), std::ios::binary) << text; }
    std::string LayoutText() const {
        std::ifstream in(Layout(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    wintest::ScratchDir dir_{"e2e-relaid"};
    std::string journal_ = dir_.File("journal.txt");
};

TEST_F(RelaidGameScreen, TaughtOnceTheMakerFillsTheFileAndKestraneRollsTwoBatchesByTheRules) {
    standin::StandinGame game(std::string(RelaidOptions) + " --seed 23 --journal " + standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());

    const ProgramRun taught = RunMaker(std::string("layout --reroll ") + RerollPoint + " --store " + StorePoint +
                                       " --recall " + RecallPoint);
    ASSERT_EQ(taught.exitCode, 0u) << taught.out << taught.err;
    EXPECT_NE(taught.out.find("A total changes beside them"), std::string::npos) << taught.out;
    std::optional<ScreenLayout> layout;
    std::string error;
    ASSERT_TRUE(LoadLayoutFile(Layout(), layout, error)) << error;
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->clientWidth, 800);
    EXPECT_EQ(layout->clientHeight, 600);
    // The fields' digits, found where the stand-in draws them: the column at
    // client x 80 + 168, one field every 44 pixels; the total at 80 + 420.
    for (std::size_t area = 0; area < layout->areas.size(); ++area) {
        const LayoutRect& found = layout->areas[area];
        const std::int32_t fieldTop = 60 + 112 + static_cast<std::int32_t>(area) * 44;
        EXPECT_GE(found.left, 248) << area;
        EXPECT_LE(found.right, 248 + 96) << area;
        EXPECT_GE(found.top, fieldTop) << area;
        EXPECT_LE(found.bottom, fieldTop + 30) << area;
    }
    ASSERT_TRUE(layout->total.has_value());
    EXPECT_GE(layout->total->left, 500);

    // The file, made from the re-laid screen through the layout.
    int captures = 0;
    for (;;) {
        const ProgramRun collect = RunMaker("collect --max-rerolls 3000");
        if (collect.exitCode == 0) break;
        ASSERT_EQ(collect.exitCode, 3u) << collect.out << collect.err;
        ASSERT_LE(++captures, 40) << "collect stopped more often than sixteen values need: " << collect.out;
        const auto journal = standin::ReadJournal(journal_);
        ASSERT_FALSE(journal.empty());
        const ProgramRun capture = RunMaker("capture " + standin::ValuesOfNewLooks(collect.out, journal.back().shown));
        ASSERT_EQ(capture.exitCode, 0u) << capture.out << capture.err;
    }
    const ProgramRun read = RunMaker("read");
    ASSERT_EQ(read.exitCode, 0u) << read.err;
    EXPECT_EQ(read.out, ReadScoresText(standin::ReadJournal(journal_).back().shown)) << "read through the layout";

    // The maker's own reroll clicks where the layout puts Reroll.
    const std::size_t beforeReroll = standin::ReadJournal(journal_).size();
    const ProgramRun reroll = RunMaker("reroll");
    EXPECT_EQ(reroll.exitCode, 0u) << reroll.err;
    EXPECT_EQ(standin::ReadJournal(journal_).size(), beforeReroll + 1) << "one Reroll through the layout";

    // Taught again where the file's pictures came through other areas: they
    // would match nothing, so the layout is kept and the player told.
    ScreenLayout other = *layout;
    other.areas[Strength].right += 1;
    WriteLayout(LayoutFileText(other));
    const ProgramRun retaught = RunMaker(std::string("layout --reroll ") + RerollPoint + " --store " + StorePoint +
                                         " --recall " + RecallPoint);
    EXPECT_EQ(retaught.exitCode, 1u) << retaught.out;
    EXPECT_NE(retaught.err.find("holds pictures taken through other score areas"), std::string::npos)
        << retaught.err;
    EXPECT_EQ(LayoutText(), LayoutFileText(other)) << "the layout file as it was";
    WriteLayout(LayoutFileText(*layout));

    // Two whole batches, stopped in the third, at the fast pace: the first
    // batch learns the redraws through the layout's areas.
    const std::size_t before = standin::ReadJournal(journal_).size();
    wintest::KestraneProcess kestrane(dir_.path(), "--fast");
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil(
        [&] {
            const auto journal = standin::ReadJournal(journal_);
            return standin::RerollsBetweenRecalls({journal.begin() + static_cast<std::ptrdiff_t>(before),
                                                   journal.end()})
                       .size() >= 3;
        },
        Millis(120000)))
        << "status: " << kestrane.Text(IDC_STATUS);
    // Whether it went fast depends on the machine's load; that the learning
    // ended in a choice shows the redraw watch saw the layout's areas change.
    const std::string pace = wintest::CaptionBeforeOdds(kestrane.window());
    EXPECT_TRUE(pace == PaceCaptionText(PaceShown::Fast) || pace == PaceCaptionText(PaceShown::Normal)) << pace;
    std::printf("Kestrane's pace on the taught layout: %s\n", pace.c_str());
    wintest::PressButton(kestrane.Control(IDC_STOP));
    ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS) == "...Stopped..."; }, Millis(10000)));

    const auto all = standin::ReadJournal(journal_);
    const std::vector<standin::JournalRecord> rolled(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    ExpectTwoWholeBatchesByTheRules(rolled, BatchSize);
    EXPECT_EQ(wintest::PanelScores(kestrane), all.back().kept) << "the panel shows the roll the game keeps";
    wintest::SaveScreenshot("relaid");
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

// Points that are not the game's buttons: named, and no layout written.
TEST_F(RelaidGameScreen, PointsOffTheButtonsAreRefusedAndWriteNothing) {
    standin::StandinGame game(std::string(RelaidOptions) + " --seed 5 --journal " + standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());
    struct Case {
        const char* what;
        std::string arguments;
        const char* said;
    };
    const Case cases[] = {
        {"Reroll on the backdrop", std::string("layout --reroll 700,100 --store ") + StorePoint + " --recall " +
                                       RecallPoint,
         "Nothing changed in the game's window after a click at the Reroll point 700,100"},
        {"Store and Recall swapped for Reroll's neighbours", std::string("layout --reroll ") + RerollPoint +
                                                                 " --store 700,100 --recall 710,100",
         "did not show the stored roll again"},
        {"a point outside the client", std::string("layout --reroll 900,10 --store ") + StorePoint + " --recall " +
                                           RecallPoint,
         "lies outside the game window's client area of 800x600 pixels"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunMaker(c.arguments);
        EXPECT_EQ(run.exitCode, 1u) << c.what << ": " << run.out;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(GetFileAttributesA(Layout().c_str()), INVALID_FILE_ATTRIBUTES) << c.what;
    }
    EXPECT_EQ(game.Close(), DWORD(0));
}

// A layout file a player broke: Kestrane's Start names its line and clicks nothing.
TEST_F(RelaidGameScreen, ABrokenLayoutFileIsNamedAtStartAndNothingIsClicked) {
    standin::StandinGame game(std::string(RelaidOptions) + " --seed 5 --journal " + standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());
    wintest::WriteBlankTemplateFile(dir_.path());
    {
        std::ofstream out(Layout(), std::ios::binary);
        out << "client 800 600\nreroll 598 485\nstore 378\nrecall 488 485\n";
    }
    wintest::KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    wintest::MessageBoxSeen seen;
    HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(10000), &seen);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(seen.text.find("KESTRANE.LAY: line 3: store takes a point"), std::string::npos) << seen.text;
    EXPECT_TRUE(wintest::CloseMessageBox(box));
    wintest::PumpMessagesFor(Millis(500));
    EXPECT_EQ(standin::ReadJournal(journal_).size(), 1u) << "a click with a broken layout";
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

}  // namespace
