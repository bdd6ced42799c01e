// The stand-in game as the roller meets it: a real window in its own process,
// read through ReadScoreAt with the templates it writes, clicked with absolute
// pointer events at the roller's button offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "common/win32_values.h"
#include "roller/game_input.h"
#include "roller/score_reader.h"
#include "support/standin_driver.h"
#include "templates/template_file.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

PixelBlock RecordOf(const std::vector<unsigned char>& file, int value) {
    PixelBlock block{};
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(TemplateRecordOffset(value)), PixelBlockSize,
                block.begin());
    return block;
}

std::string ScriptLine(const AbilityScores& scores) {
    std::string line;
    for (std::int32_t score : scores) line += std::to_string(score) + " ";
    return line + "\n";
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Each test gets its own folder with the stand-in's templates loaded from it.
class StandinWine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
        templates_ = wintest::ReadFileBytes(dir_.File("KESTRANE.DAT"));
        ASSERT_EQ(templates_.size(), TemplateFileSize);
        standin::LoadTemplatesFrom(dir_.path());
        ASSERT_TRUE(TemplateTable);
    }
    void TearDown() override { GameWindow = nullptr; }

    std::string Options(const std::string& script, const std::string& extra = "") const {
        WriteText(dir_.File("rolls.txt"), script);
        return "--script " + standin::Quoted(dir_.File("rolls.txt")) + " --journal " + standin::Quoted(Journal()) +
               (extra.empty() ? "" : " " + extra);
    }
    std::string Journal() const { return dir_.File("journal.txt"); }

    wintest::ScratchDir dir_{"standin"};
    std::vector<unsigned char> templates_;
};

// Every value in every area is drawn natively (standin_screen_test); here two
// rolls show that the window puts on screen what the canvas holds.
TEST_F(StandinWine, ShownRollsReadBackAndEachAreaIsItsTemplateRecord) {
    const std::vector<AbilityScores> rolls = {{3, 4, 5, 6, 7, 8}, {18, 17, 16, 15, 14, 13}};
    standin::StandinGame game(Options(ScriptLine(rolls[0]) + ScriptLine(rolls[1])));
    ASSERT_TRUE(game.ready());
    GameWindow = game.window();

    for (std::size_t line = 0; line < rolls.size(); ++line) {
        if (line > 0) standin::ClickAtWindowOffset(game.window(), RerollButtonX, GameButtonY);
        ASSERT_EQ(standin::WaitForJournal(Journal(), line + 1).size(), line + 1);
        ASSERT_TRUE(standin::WaitForScoresShown(rolls[line], 2s)) << "line " << line;
        for (int ability = 0; ability < AbilityCount; ++ability) {
            const std::int32_t top = ScoreAreaTops[static_cast<std::size_t>(ability)];
            const std::int32_t value = rolls[line][static_cast<std::size_t>(ability)];
            EXPECT_EQ(ReadScoreAt(GameWindow, top), value) << "area " << ability;
            EXPECT_EQ(CaptureScoreBlock(GameWindow, top), RecordOf(templates_, value))
                << "the written record of " << value << " is not what area " << ability << " shows";
        }
    }
    EXPECT_EQ(game.Close(), 0u);
}

TEST_F(StandinWine, FighterStrengthAndForeignBlocksMatchNoTemplate) {
    standin::StandinGame game(Options("18/57 10 11 12 13 14\n18 3 4 5 6 7\n", "--fighter"));
    ASSERT_TRUE(game.ready());
    GameWindow = game.window();
    ASSERT_TRUE(standin::WaitForScoresShown({18, 10, 11, 12, 13, 14}, 2s));
    EXPECT_EQ(ReadScoreAt(GameWindow, ScoreAreaTops[Strength]), UnmatchedScore) << "18/57 matches no template";
    // Blocks the stand-in never draws in a score area: shifted rows, the title banner.
    EXPECT_EQ(ReadScoreAt(GameWindow, ScoreAreaTops[Dexterity] + 2), UnmatchedScore);
    EXPECT_EQ(ReadScoreAt(GameWindow, 20), UnmatchedScore);

    standin::ClickAtWindowOffset(game.window(), RerollButtonX, GameButtonY);
    ASSERT_TRUE(standin::WaitForScoresShown({18, 3, 4, 5, 6, 7}, 2s));
    EXPECT_EQ(ReadScoreAt(GameWindow, ScoreAreaTops[Strength]), 18) << "a plain 18 still reads as itself";
    const auto journal = standin::ReadJournal(Journal());
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].shownPercentile, 57);
    EXPECT_EQ(journal[1].shownPercentile, 0);
    EXPECT_EQ(journal[1].keptPercentile, 57);
}

TEST_F(StandinWine, ClicksAtTheRollersPointsPressStoreRecallAndReroll) {
    const AbilityScores first = {10, 10, 10, 10, 10, 10}, second = {12, 13, 14, 15, 16, 17},
                        third = {3, 4, 5, 6, 7, 8};
    standin::StandinGame game(Options(ScriptLine(first) + ScriptLine(second) + ScriptLine(third)));
    ASSERT_TRUE(game.ready());
    GameWindow = game.window();

    struct Step {
        int x;
        const char* event;
        AbilityScores shown, kept;
    };
    const Step steps[] = {
        {RerollButtonX, "reroll", second, first},
        {StoreButtonX, "store", second, second},
        {RerollButtonX, "reroll", third, second},
        {RecallButtonX, "recall", second, second},
    };
    std::size_t expectedRecords = 1;
    for (const Step& step : steps) {
        standin::ClickAtWindowOffset(game.window(), step.x, GameButtonY);
        const auto journal = standin::WaitForJournal(Journal(), ++expectedRecords);
        ASSERT_EQ(journal.size(), expectedRecords) << step.event;
        EXPECT_EQ(journal.back().event, step.event);
        EXPECT_EQ(journal.back().shown, step.shown) << step.event;
        EXPECT_EQ(journal.back().kept, step.kept) << step.event;
        EXPECT_TRUE(standin::WaitForScoresShown(step.shown, 2s)) << step.event;
    }

    // A click between the buttons presses none.
    standin::ClickAtWindowOffset(game.window(), (StoreButtonX + RecallButtonX) / 2, GameButtonY - 40);
    Sleep(300);
    EXPECT_EQ(standin::ReadJournal(Journal()).size(), expectedRecords);
    EXPECT_EQ(game.Close(), 0u);
}

// Shown as a wrapper shows the game (scaled, smoothed, boxed, stretched, with
// the scores in a window of their own), the stand-in takes a click back to the
// screen pixel it lands on: Reroll where the picture shows it rerolls, and the
// point of Reroll on a 1x screen presses nothing.
TEST_F(StandinWine, AScaledOrBoxedScreenIsClickedWhereItShowsItsButtons) {
    struct Case {
        const char* options;
        int clientWidth, clientHeight;
        RECT screen;  // where the screen lies in the client
    };
    // Each window whole on the 1024x768 desktop the tests run on.
    const Case cases[] = {
        {"--scale 1.5 --pos 0,0", 960, 720, {0, 0, 960, 720}},
        {"--scale 1.25 --smooth --layered --pos 20,10", 800, 600, {0, 0, 800, 600}},
        {"--client 900x700 --scores-popup --pos 0,0", 900, 700, {130, 110, 770, 590}},
        {"--client 1000x600 --stretch --smooth --pos 0,0", 1000, 600, {0, 0, 1000, 600}},
    };
    const AbilityScores first = {10, 10, 10, 10, 10, 10}, second = {12, 13, 14, 15, 16, 17};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        DeleteFileA(Journal().c_str());
        standin::StandinGame game(Options(ScriptLine(first) + ScriptLine(second), c.options));
        ASSERT_TRUE(game.ready());
        RECT client{};
        ASSERT_TRUE(GetClientRect(game.window(), &client));
        EXPECT_EQ(client.right, c.clientWidth);
        EXPECT_EQ(client.bottom, c.clientHeight);

        // The frame between the outer corner and the client, which the roller's offsets include.
        const ScreenPoint outer = GameWindowOrigin(game.window());
        POINT origin{0, 0};
        ASSERT_TRUE(ClientToScreen(game.window(), &origin));
        const int frameX = origin.x - outer.x, frameY = origin.y - outer.y;

        // Where a 1x window shows Reroll: on this screen no button.
        standin::ClickAtWindowOffset(game.window(), RerollButtonX, GameButtonY);
        Sleep(300);
        EXPECT_EQ(standin::ReadJournal(Journal()).size(), 1u) << "a click where this window shows no button";

        // The middle of the client pixels that show Reroll's screen pixel.
        const long width = c.screen.right - c.screen.left, height = c.screen.bottom - c.screen.top;
        const long pixelX = RerollButtonX - frameX, pixelY = GameButtonY - frameY;
        const long x = c.screen.left + (2 * pixelX + 1) * width / (2 * GameScreenWidth);
        const long y = c.screen.top + (2 * pixelY + 1) * height / (2 * GameScreenHeight);
        standin::ClickAtWindowOffset(game.window(), frameX + static_cast<int>(x), frameY + static_cast<int>(y));
        const auto journal = standin::WaitForJournal(Journal(), 2);
        ASSERT_EQ(journal.size(), 2u) << "Reroll shown at client " << x << "," << y << " did not reroll";
        EXPECT_EQ(journal.back().event, "reroll");
        EXPECT_EQ(journal.back().shown, second);

        // The borders are black, the screen is not.
        HDC dc = GetDC(game.window());
        if (c.screen.left > 0) {
            EXPECT_EQ(GetPixel(dc, c.screen.left - 1, c.screen.top), RGB(0, 0, 0));
            EXPECT_EQ(GetPixel(dc, c.clientWidth - 1, c.clientHeight - 1), RGB(0, 0, 0));
        }
        EXPECT_NE(GetPixel(dc, c.screen.left, c.screen.top), RGB(0, 0, 0));
        EXPECT_NE(GetPixel(dc, c.screen.right - 1, c.screen.bottom - 1), RGB(0, 0, 0));
        ReleaseDC(game.window(), dc);
        EXPECT_EQ(game.Close(), 0u);
    }
}

// How soon a roll shows without the delay is a figure: scripts/bench (click to screen).
// --paint-ms holds every picture back in the paint itself, as a slow wrapper does.
TEST_F(StandinWine, RedrawDelayOrASlowPaintKeepsTheOldRollOnScreenThatLong) {
    const AbilityScores before = {3, 4, 5, 6, 7, 8}, after = {18, 17, 16, 15, 14, 13};
    for (const char* slow : {"--redraw-delay 400", "--paint-ms 400"}) {
        SCOPED_TRACE(slow);
        standin::StandinGame game(Options(ScriptLine(before) + ScriptLine(after), slow));
        ASSERT_TRUE(game.ready());
        GameWindow = game.window();
        ASSERT_TRUE(standin::WaitForScoresShown(before, 2s));
        standin::ClickAtWindowOffset(game.window(), RerollButtonX, GameButtonY);
        const auto released = Clock::now();
        ASSERT_TRUE(standin::WaitForScoresShown(after, 5s)) << "the new roll never showed";
        const auto shownAfter = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - released);
        // A lower bound only: a loaded machine can make it later, never earlier.
        EXPECT_GE(shownAfter.count(), 350) << "the new roll showed before its delay";
        EXPECT_EQ(game.Close(), 0u);
    }
}

TEST_F(StandinWine, WindowStandsWhereAskedWithA640By480ClientArea) {
    struct Case {
        const char* options;
        const char* title;
        LONG left, top;
    };
    const Case cases[] = {
        {"", GameTitle, 300, 60},
        {"--title-addon --pos 280,90", GameTitleAddOn, 280, 90},
        {"--title \"Baldur's Gate (ES)\"", "Baldur's Gate (ES)", 300, 60},
    };
    for (const Case& c : cases) {
        standin::StandinGame game(c.options);
        ASSERT_TRUE(game.ready()) << c.options;
        EXPECT_EQ(wintest::WindowText(game.window()), c.title);
        RECT outer{}, client{};
        GetWindowRect(game.window(), &outer);
        GetClientRect(game.window(), &client);
        EXPECT_EQ(outer.left, c.left) << c.options;
        EXPECT_EQ(outer.top, c.top) << c.options;
        EXPECT_EQ(client.right, 640) << c.options;
        EXPECT_EQ(client.bottom, 480) << c.options;
        EXPECT_EQ(game.Close(), 0u);
    }
}

// The program takes --race and --class to the rolls and the screen: seed 3035
// rolls an elf fighter's 18/61 and Dexterity 19 first (the same rolls the
// native tests check against the odds).
TEST_F(StandinWine, RaceAndClassRollAsTheGameDoesForThatCharacter) {
    standin::StandinGame game("--journal " + standin::Quoted(Journal()) + " --race elf --class fighter --seed 3035");
    ASSERT_TRUE(game.ready());
    const auto journal = standin::WaitForJournal(Journal(), 1);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].shown, (AbilityScores{18, 19, 10, 10, 10, 9}));
    EXPECT_EQ(journal[0].shownPercentile, 61);
    wintest::SaveScreenshot("standin-elf-fighter");
    EXPECT_EQ(game.Close(), 0u);
}

TEST_F(StandinWine, BadOptionsAndUnusableFilesExitWithTwo) {
    WriteText(dir_.File("five.txt"), "10 10 10 10 10\n");
    const std::string missingDir = dir_.File("no-such-folder");
    const std::string cases[] = {
        "--bogus",
        "--seed x",
        "--pos 300",
        "--race orc",
        "--fighter --class ranger",
        "--scale 1.5 --client 800x600",
        "--script " + standin::Quoted(dir_.File("missing.txt")),
        "--script " + standin::Quoted(dir_.File("five.txt")),
        "--journal " + standin::Quoted(missingDir + "\\journal.txt"),
        "--write-templates " + standin::Quoted(missingDir + "\\KESTRANE.DAT"),
    };
    for (const std::string& options : cases) {
        EXPECT_EQ(standin::RunStandinToExit(options, dir_.path()), 2u) << options;
    }
    // Asked for, the usage is an answer: exit code 0, and no game window.
    for (const char* help : {"--help", "/?"}) {
        const wintest::ProgramRun run =
            wintest::RunToExitCapturingOutput("\"" + standin::StandinExe() + "\" " + help, dir_.path());
        EXPECT_EQ(run.exitCode, DWORD(0)) << help;
        EXPECT_EQ(run.err.rfind("usage: STANDIN [", 0), 0u) << run.err;
    }
}

}  // namespace
