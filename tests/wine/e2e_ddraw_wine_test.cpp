// The real programs against the stand-in drawn as a windowed DirectDraw game
// draws (--ddraw): every frame blitted to the primary surface through a
// clipper. The template maker makes the stand-in's own file with collect and
// capture, and Kestrane rolls batches at both paces whose journal shows a Store
// after every improvement and after nothing else. Where each program read the
// scores from (the window's DC or the screen) is printed, so that a change in
// what the platform gives shows in the log.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "roller/capture_source.h"
#include "roller/game_input.h"
#include "roller/roller_loop.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"
#include "templates/pixel_block.h"
#include "support/journal_expectations.h"
#include "tools/soak/soak_checks.h"
#include "tools/standin/standin_rolls.h"

namespace {

using wintest::Millis;
using wintest::ProgramRun;

const char* SourceName(CaptureSource source) { return source == CaptureSource::Window ? "window" : "screen"; }

// The source Kestrane's caption names, the pace note (if any) after it; none
// when the caption is not one Kestrane writes while it reads the scores.
std::optional<CaptureSource> SourceInCaption(const std::string& caption, const std::string& paceNote) {
    for (const CaptureSource source : {CaptureSource::Window, CaptureSource::Screen}) {
        if (caption == CaptionForSource(ProgramName, source, false) + paceNote) return source;
    }
    return std::nullopt;
}

void PrintSource(const char* program, CaptureSource source) {
    std::printf("--ddraw: %s read the scores from the %s\n", program, SourceName(source));
    ::testing::Test::RecordProperty(std::string(program) + "_source", SourceName(source));
}

std::size_t Rerolls(const std::vector<standin::JournalRecord>& journal) {
    return static_cast<std::size_t>(std::count_if(journal.begin(), journal.end(),
                                                  [](const auto& record) { return record.event == "reroll"; }));
}

// Some Stores, each exact: with none at all the scores were not read.
void ExpectSomeStoresExactlyAtImprovements(const std::vector<standin::JournalRecord>& journal) {
    const JournalCheck check = CheckJournal(journal);
    ExpectStoresExactlyAtImprovements(check);
    EXPECT_GT(check.stores, 0) << "no Store at all: the scores were not read";
}

// Wine's Direct3D, which carries its DirectDraw, hands every lock and blit to
// a thread of its own ("CSMT", on by default) and keeps surfaces in OpenGL
// textures (here Mesa's software renderer). On this loaded machine the
// stand-in's picture then reached its window a median 25 ms and at worst 70 to
// 150 ms after the release of Reroll (drawn with GDI: at worst 22 ms), past the
// normal pace's 50 ms wait, and Kestrane read the roll before. With CSMT off
// for STANDIN.EXE alone: median 9 ms, at worst about 45 ms, and a Store missed
// now and then; with Wine's GDI renderer as well: median 6 ms, 90% within
// 11 ms. The batches test the reading of a DirectDraw screen, not a game slower
// than the wait, so they set both while they run (the prefix is the tests' own).
class PromptWineDirectDraw {
public:
    PromptWineDirectDraw() {
        HKEY key = nullptr;
        std::string path(AppKey);
        path += "\\Direct3D";
        if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot write " << AppKey;
            return;
        }
        const DWORD off = 0;
        EXPECT_EQ(RegSetValueExA(key, "csmt", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof(off)),
                  ERROR_SUCCESS);
        static constexpr char Renderer[] = "gdi";
        EXPECT_EQ(RegSetValueExA(key, "renderer", 0, REG_SZ, reinterpret_cast<const BYTE*>(Renderer), sizeof(Renderer)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    ~PromptWineDirectDraw() { RegDeleteTreeA(HKEY_CURRENT_USER, AppKey); }
    PromptWineDirectDraw(const PromptWineDirectDraw&) = delete;
    PromptWineDirectDraw& operator=(const PromptWineDirectDraw&) = delete;

private:
    static constexpr char AppKey[] = "Software\\Wine\\AppDefaults\\STANDIN.EXE";
};

class DirectDrawGame : public ::testing::Test {
protected:
    ProgramRun RunMaker(const std::string& arguments) {
        ProgramRun run = wintest::RunToExitCapturingOutput(
            standin::Quoted(wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE") + " " + arguments, dir_.path());
        run.out = wintest::WithoutCarriageReturns(run.out);
        run.err = wintest::WithoutCarriageReturns(run.err);
        return run;
    }

    // Kestrane started over no part of the game, rolling from Start until the
    // journal holds `rerolls`, then stopped, and the journal holding the last
    // Recall; gives each caption it showed while it rolled, in order.
    std::vector<std::string> RollUntil(wintest::KestraneProcess& kestrane, std::size_t rerolls) {
        std::vector<std::string> captions;
        wintest::PressButton(kestrane.Control(IDC_START));
        EXPECT_TRUE(wintest::WaitUntil(
            [&] {
                const std::string caption = wintest::CaptionBeforeOdds(kestrane.window());
                if (captions.empty() || captions.back() != caption) captions.push_back(caption);
                return Rerolls(standin::ReadJournal(journal_)) >= rerolls;
            },
            Millis(120000)))
            << "status: " << kestrane.Text(IDC_STATUS);
        wintest::PressButton(kestrane.Control(IDC_STOP));
        EXPECT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS) == "...Stopped..."; }, Millis(10000)));
        // The game takes the stop's Recall (or the batch's closing one) after the status.
        const std::size_t wholeBatches = rerolls / static_cast<std::size_t>(BatchSize);
        const auto journal = standin::WaitForJournalEndingWith(journal_, "recall", 2 * wholeBatches);
        EXPECT_TRUE(!journal.empty() && journal.back().event == "recall") << "the last Recall never reached the game";
        return captions;
    }

    wintest::ScratchDir dir_{"ddraw"};
    std::string journal_ = dir_.File("journal.txt");
};

// With a frame clock and --split, the blits come on the clock: the top three
// scores of a new roll show a frame before the bottom three.
TEST_F(DirectDrawGame, OnAFrameClockTheTopThreeScoresShowAFrameBeforeTheRest) {
    const PromptWineDirectDraw promptPicture;
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    standin::LoadTemplatesFrom(dir_.path());
    const AbilityScores first{3, 4, 5, 6, 7, 8};
    const AbilityScores second{18, 17, 16, 15, 14, 13};
    const AbilityScores torn{18, 17, 16, 6, 7, 8};
    standin::WriteScript(dir_.File("script.txt"), {first, second});
    // Frames far apart, so that the torn picture stays long enough to be seen on a busy machine.
    standin::StandinGame game("--ddraw --frame-ms 150 --split --script " + standin::Quoted(dir_.File("script.txt")),
                              dir_.path());
    ASSERT_TRUE(game.ready());
    GameWindow = game.window();
    ASSERT_TRUE(standin::WaitForScoresShown(first, Millis(3000)));

    standin::ClickAtWindowOffset(game.window(), RerollButtonX, GameButtonY);
    bool tornSeen = false;
    EXPECT_TRUE(wintest::WaitUntil(
        [&] {
            const AbilityScores shown = standin::ReadShownScores();
            tornSeen = tornSeen || shown == torn;
            return shown == second;
        },
        Millis(3000)))
        << "the new roll never showed whole";
    EXPECT_TRUE(tornSeen) << "the bottom three did not come a frame after the top three";
    GameWindow = nullptr;
    EXPECT_EQ(game.Close(), DWORD(0));
}

// Under Wine's own settings for the game.
TEST_F(DirectDrawGame, TemplateMakerCollectsAndCapturesTheStandinsOwnFile) {
    // Every value from 3 to 18 below Strength, whose looks collect never asks about.
    constexpr int NewLookRolls = 4;
    standin::WriteScript(dir_.File("script.txt"), {{10, 3, 4, 5, 6, 7},
                                                   {10, 8, 9, 10, 11, 12},
                                                   {10, 13, 14, 15, 16, 17},
                                                   {10, 18, 3, 4, 5, 6}});
    standin::StandinGame game("--ddraw --seed 5 --script " + standin::Quoted(dir_.File("script.txt")) +
                                  " --journal " + standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());

    // Collect stops at each roll with a new look; the journal plays the
    // player's eyes for the areas it marks with ?.
    std::set<bool> saidScreen;
    std::string stops;  // what collect asked for and what the game had shown, for a failure
    int captures = 0;
    for (;;) {
        ProgramRun run = RunMaker("collect");
        saidScreen.insert(run.err.find(SourceNote(CaptureSource::Screen)) != std::string::npos);
        if (run.exitCode == 0) {
            EXPECT_NE(run.out.find("Known (16 of 16)"), std::string::npos) << run.out;
            break;
        }
        ASSERT_EQ(run.exitCode, 3u) << run.err;
        const auto journal = standin::ReadJournal(journal_);
        ASSERT_FALSE(journal.empty());
        stops += "\n  " + run.out.substr(0, run.out.find('\n')) + " after " + std::to_string(Rerolls(journal)) +
                 " rerolls, shown";
        for (const std::int32_t score : journal.back().shown) stops += " " + std::to_string(score);
        ASSERT_LT(captures, NewLookRolls) << "a stop more than there are new looks:" << stops;
        std::string values;
        std::size_t at = 0;
        for (std::size_t area = 0; area < AbilityCount; ++area) {
            const std::size_t comma = run.out.find_first_of(",\n", at);
            const std::string entry = run.out.substr(at, comma - at);
            at = comma + 1;
            values += (area ? "," : "") + (entry == "?" ? std::to_string(journal.back().shown[area]) : std::string("-"));
        }
        run = RunMaker("capture " + values);
        saidScreen.insert(run.err.find(SourceNote(CaptureSource::Screen)) != std::string::npos);
        ASSERT_EQ(run.exitCode, 0u) << values << ": " << run.err;
        ++captures;
    }
    EXPECT_EQ(captures, NewLookRolls) << "one stop for each scripted roll:" << stops;

    wintest::ScratchDir standinDir("ddraw-standin");
    ASSERT_TRUE(standin::WriteStandinTemplates(standinDir.path()));
    const auto standinFile = wintest::ReadFileBytes(standinDir.File("KESTRANE.DAT"));
    ASSERT_EQ(standinFile.size(), TemplateFileSize);
    EXPECT_TRUE(wintest::ReadFileBytes(dir_.File("KESTRANE.DAT")) == standin::Thresholded(standinFile))
        << "the file made from the DirectDraw screen is not the stand-in's own:" << stops;

    // The maker names the screen on its error stream and says nothing of the window's DC.
    ASSERT_EQ(saidScreen.size(), 1u) << "the source changed between runs";
    PrintSource("the template maker", *saidScreen.begin() ? CaptureSource::Screen : CaptureSource::Window);
    EXPECT_EQ(game.Close(), DWORD(0));
}

TEST_F(DirectDrawGame, KestraneStoresEveryImprovementAtTheNormalPace) {
    const PromptWineDirectDraw promptPicture;
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    standin::StandinGame game("--ddraw --seed 77 --journal " + standin::Quoted(journal_), dir_.path());
    ASSERT_TRUE(game.ready());
    wintest::KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);

    const std::string caption = RollUntil(kestrane, BatchSize).back();
    wintest::SaveScreenshot("ddraw-kestrane");
    const auto source = SourceInCaption(caption, "");
    ASSERT_TRUE(source.has_value()) << "caption: " << caption;
    PrintSource("Kestrane", *source);

    const auto journal = standin::ReadJournal(journal_);
    EXPECT_GE(Rerolls(journal), static_cast<std::size_t>(BatchSize));
    ExpectSomeStoresExactlyAtImprovements(journal);
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

// As in e2e_fast: the first batch, where the fast pace learns the redraw,
// changes all six scores each time; the second holds trap rolls, two rolls
// whose mixed halves total 108 (a torn read would Store it) and a real
// improvement right after a poor roll (a torn read would hide it). Whether
// the learning batch lets the fast pace go is the machine's load as much as
// the game's: on this busy machine it went fast in most runs against the
// stand-in drawing at once, and in none on a 10 ms frame clock in two parts
// (whose Stores were exact all the same), so the test prints the pace and
// judges the Stores at whichever pace was taken.
TEST_F(DirectDrawGame, KestraneStartedFastStoresEveryImprovement) {
    constexpr int TrapCycles = 12;  // eight rolls each: they fill the second batch
    const PromptWineDirectDraw promptPicture;
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    const std::string script = dir_.File("traps.txt");
    // One roll more in the first part: the stand-in shows the first before any click.
    standin::WriteScript(script, TrapRolls(BatchSize + 1, TrapCycles));
    standin::StandinGame game("--ddraw --seed 19 --script " + standin::Quoted(script) +
                                  " --journal " + standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());
    wintest::KestraneProcess kestrane(dir_.path(), "--fast");
    ASSERT_NE(kestrane.window(), nullptr);

    // The caption names the source and, once learnt, the pace (fast, or normal
    // from the start or after a fall back).
    std::optional<CaptureSource> source;
    bool wentFast = false;
    std::string seen;
    for (const std::string& caption : RollUntil(kestrane, 2 * BatchSize)) {
        seen += "\n  " + caption;
        for (const PaceShown pace : {PaceShown::Fast, PaceShown::Normal}) {
            if (const auto named = SourceInCaption(caption, PaceNote(pace))) {
                source = named;
                wentFast = wentFast || pace == PaceShown::Fast;
            }
        }
    }
    ASSERT_TRUE(source.has_value()) << "no pace was chosen; captions:" << seen;
    PrintSource("Kestrane --fast", *source);
    std::printf("--ddraw: Kestrane --fast %s\n", wentFast ? "went fast" : "kept the normal pace");
    RecordProperty("fast_pace_taken", wentFast ? "yes" : "no");

    const auto journal = standin::ReadJournal(journal_);
    EXPECT_GE(Rerolls(journal), static_cast<std::size_t>(2 * BatchSize));
    ExpectSomeStoresExactlyAtImprovements(journal);
    // The first high-low roll, then every improvement after a poor roll.
    EXPECT_GE(CheckJournal(journal).stores, 1 + TrapCycles);
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

}  // namespace
