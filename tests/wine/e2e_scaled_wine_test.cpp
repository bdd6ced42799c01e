// The game's screen as wrappers show it: stretched sharp, stretched smoothed,
// boxed in a larger client, and unscaled in the middle of one. For each, the
// template maker's collect and capture make a full file from that screen with
// no setup, and Kestrane rolls two batches with it by the rules, the game
// keeping the best roll Kestrane shows. A sharp screen at any scale gives the
// very pictures of the pixel-for-pixel one, so its file is the stand-in's own.
//
// The largest of these windows does not fit the usual 1024x768 desktop:
// scripts/test runs this test on a display of its own, 2560x1600.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/control_ids.h"
#include "roller/roller_loop.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"
#include "support/journal_expectations.h"
#include "tools/soak/soak_checks.h"
#include "tools/template_maker/template_maker.h"

namespace {

using wintest::Millis;
using wintest::ProgramRun;

std::string TemplateMakerExe() { return wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE"; }

struct WrappedScreen {
    const char* name;
    const char* options;
    bool sharp;
};

class ScaledGameScreen : public ::testing::TestWithParam<WrappedScreen> {
protected:
    ProgramRun RunMaker(const std::string& arguments) {
        ProgramRun run = wintest::RunToExitCapturingOutput(standin::Quoted(TemplateMakerExe()) + " " + arguments,
                                                           dir_.path());
        run.out = wintest::WithoutCarriageReturns(run.out);
        run.err = wintest::WithoutCarriageReturns(run.err);
        return run;
    }

    wintest::ScratchDir dir_{"e2e-scaled"};
    std::string journal_ = dir_.File("journal.txt");
};

class ScaledGameScreenRefused : public ::testing::Test {
protected:
    wintest::ScratchDir dir_{"e2e-scaled-refused"};
};

TEST_P(ScaledGameScreen, TheMakerFillsTheFileFromItAndKestraneRollsTwoBatchesByTheRules) {
    const WrappedScreen& screen = GetParam();
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    ASSERT_GE(desktop.right, 2300) << "this test needs a desktop of 2560x1600 (scripts/test gives it one)";
    ASSERT_GE(desktop.bottom, 1550) << "this test needs a desktop of 2560x1600 (scripts/test gives it one)";

    // Every value shows below Strength within the first four rolls; then the
    // stand-in rolls at random.
    const std::string script = dir_.File("script.txt");
    standin::WriteScript(script, {{9, 3, 4, 5, 6, 7}, {9, 8, 9, 10, 11, 12}, {9, 13, 14, 15, 16, 17},
                                  {9, 18, 9, 10, 11, 12}});
    standin::StandinGame game(std::string(screen.options) + " --seed 23 --script " + standin::Quoted(script) +
                                  " --journal " + standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());

    // The file, made from the screen as shown, with no setup.
    int captures = 0;
    for (;;) {
        const ProgramRun collect = RunMaker("collect --max-rerolls 50");
        if (collect.exitCode == 0) break;
        ASSERT_EQ(collect.exitCode, 3u) << collect.out << collect.err;
        ASSERT_LE(++captures, 6) << "collect stopped more often than four rolls need: " << collect.out;
        const auto journal = standin::ReadJournal(journal_);
        ASSERT_FALSE(journal.empty());
        const ProgramRun capture = RunMaker("capture " + standin::ValuesOfNewLooks(collect.out, journal.back().shown));
        ASSERT_EQ(capture.exitCode, 0u) << capture.out << capture.err;
    }
    const ProgramRun read = RunMaker("read");
    ASSERT_EQ(read.exitCode, 0u) << read.err;
    EXPECT_EQ(read.out, ReadScoresText(standin::ReadJournal(journal_).back().shown)) << "read through the placement";
    if (screen.sharp) {
        // The sixteen records; a file made from a scaled screen then records its size.
        wintest::ScratchDir standinDir("e2e-scaled-standin");
        ASSERT_TRUE(standin::WriteStandinTemplates(standinDir.path()));
        const std::vector<unsigned char> standinRecords =
            standin::Thresholded(wintest::ReadFileBytes(standinDir.File("KESTRANE.DAT")));
        std::vector<unsigned char> made = wintest::ReadFileBytes(dir_.File("KESTRANE.DAT"));
        ASSERT_GE(made.size(), standinRecords.size());
        made.resize(standinRecords.size());
        EXPECT_TRUE(made == standinRecords) << "a sharp screen at any scale shows the pixel-for-pixel pictures";
    }

    // Two whole batches, stopped in the third: a Store after exactly the rolls
    // that beat the best so far, the best starting at each recalled kept roll.
    const std::size_t before = standin::ReadJournal(journal_).size();
    wintest::KestraneProcess kestrane(dir_.path());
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
    wintest::PressButton(kestrane.Control(IDC_STOP));
    ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS) == "...Stopped..."; }, Millis(10000)));

    const auto all = standin::ReadJournal(journal_);
    const std::vector<standin::JournalRecord> rolled(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    ExpectTwoWholeBatchesByTheRules(rolled, BatchSize);
    EXPECT_EQ(wintest::PanelScores(kestrane), all.back().kept) << "the panel shows the roll the game keeps";
    wintest::SaveScreenshot(std::string("scaled-") + screen.name);
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

// The stand-in maps clicks back to its own pixels, as a wrapper does.
const WrappedScreen WrappedScreens[] = {
    {"TwiceSharp", "--scale 2", true},
    {"TwiceSmoothed", "--scale 2 --smooth", false},
    {"ThreeTimesBoxedInALargerClient", "--scale 3 --client 2000x1500", true},
    {"UnscaledInTheMiddleOf1280x960", "--client 1280x960", true},
};
INSTANTIATE_TEST_SUITE_P(Wrappers, ScaledGameScreen, ::testing::ValuesIn(WrappedScreens),
                         [](const ::testing::TestParamInfo<WrappedScreen>& wrapped) { return std::string(wrapped.param.name); });

// Smoothed at a fraction, each score area's digits are blended differently:
// the maker says so and records nothing, and Kestrane clicks nothing.
TEST_F(ScaledGameScreenRefused, SmoothedAtAFractionIsNamedAndNeverClicked) {
    const std::string journal = dir_.File("journal.txt");
    standin::StandinGame game("--scale 1.5 --smooth --seed 4 --journal " + standin::Quoted(journal), dir_.path());
    ASSERT_TRUE(game.ready());
    const ProgramRun collect = wintest::RunToExitCapturingOutput(standin::Quoted(TemplateMakerExe()) + " collect",
                                                                 dir_.path());
    EXPECT_EQ(collect.exitCode, 1u);
    EXPECT_NE(collect.err.find("The game's window shows its screen at 960x720 pixels, and Kestrane cannot find"),
              std::string::npos)
        << collect.err;
    EXPECT_EQ(GetFileAttributesA(dir_.File("KESTRANE.DAT").c_str()), INVALID_FILE_ATTRIBUTES) << "nothing recorded";
    EXPECT_TRUE(standin::ReadJournal(journal).size() <= 1u) << "a click on the smoothed screen";
    EXPECT_EQ(game.Close(), DWORD(0));
}

}  // namespace
