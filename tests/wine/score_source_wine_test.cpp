// Where the score reader takes its pixels from, on the stand-in game in both its
// modes: normally its window's DC; with --layered, whose scores only a layered
// window over the client area shows, the screen at the game's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "roller/game_input.h"
#include "roller/score_reader.h"
#include "support/standin_driver.h"
#include "templates/template_file.h"

namespace {

using namespace std::chrono_literals;

const AbilityScores Shown = {17, 4, 12, 9, 18, 3};

PixelBlock RecordOf(const std::vector<unsigned char>& file, int value) {
    PixelBlock block{};
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(TemplateRecordOffset(value)), PixelBlockSize,
                block.begin());
    return block;
}

// The stand-in's templates loaded, and a script whose one roll is `Shown`.
class ScoreSourceWine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
        templates_ = wintest::ReadFileBytes(dir_.File("KESTRANE.DAT"));
        ASSERT_EQ(templates_.size(), TemplateFileSize);
        standin::LoadTemplatesFrom(dir_.path());
        standin::WriteScript(dir_.File("rolls.txt"), {Shown});
    }
    void TearDown() override { GameWindow = nullptr; }

    std::string Options(const std::string& extra) const {
        return "--script " + standin::Quoted(dir_.File("rolls.txt")) + " " + extra;
    }

    void ExpectShownRecords(const StripBlocks& blocks, const std::string& what) const {
        for (std::size_t area = 0; area < blocks.size(); ++area) {
            EXPECT_EQ(blocks[area], RecordOf(templates_, Shown[area])) << what << ": area " << area;
        }
    }

    wintest::ScratchDir dir_{"source"};
    std::vector<unsigned char> templates_;
};

// A GDI game: the window's DC is kept, and the screen at its place, uncovered,
// gives the same bytes, so a file made from either source serves the other.
TEST_F(ScoreSourceWine, NormalGameKeepsItsWindowAndTheScreenGivesTheSameBytes) {
    standin::StandinGame game(Options(""));
    ASSERT_TRUE(game.ready());
    SetForegroundWindow(game.window());
    wintest::PumpMessagesFor(200ms);

    EXPECT_EQ(ChooseScoreSource(game.window()), CaptureSource::Window);
    const ScoreBlocks fromWindow = CaptureScoreBlocksFrom(game.window(), CaptureSource::Window);
    ExpectShownRecords(fromWindow.blocks, "window");
    for (PixelReadWay way : {PixelReadWay::Copy, PixelReadWay::PixelByPixel}) {
        const ScoreBlocks fromScreen = CaptureScoreBlocksFrom(game.window(), CaptureSource::Screen, way);
        EXPECT_EQ(fromScreen.blocks, fromWindow.blocks) << "screen, way " << static_cast<int>(way);
    }
    // Outside the client area the screen reads as unreadable, as the window's DC does.
    for (std::int32_t top : {-6, 474, 480}) {
        EXPECT_EQ(CaptureScoreBlockFrom(game.window(), top, CaptureSource::Screen),
                  CaptureScoreBlockFrom(game.window(), top, CaptureSource::Window))
            << "top " << top;
    }
}

// What the platform shows of the layered mode: the game's own DC holds the
// black fields it draws, the screen the digits of the layered window on top.
TEST_F(ScoreSourceWine, LayeredGameIsReadFromTheScreen) {
    standin::StandinGame game(Options("--layered"));
    ASSERT_TRUE(game.ready());
    SetForegroundWindow(game.window());
    wintest::PumpMessagesFor(300ms);

    const ScoreBlocks fromWindow = CaptureScoreBlocksFrom(game.window(), CaptureSource::Window);
    EXPECT_TRUE(ShowsOneColour(fromWindow.blocks)) << "the game's own DC shows something in the score fields";
    EXPECT_EQ(fromWindow.blocks[0], PixelBlock{}) << "the fields are black";
    ExpectShownRecords(CaptureScoreBlocksFrom(game.window(), CaptureSource::Screen).blocks, "screen");
    wintest::SaveScreenshot("layered-standin");

    ASSERT_EQ(ChooseScoreSource(game.window()), CaptureSource::Screen);
    GameWindow = game.window();
    EXPECT_EQ(standin::ReadShownScores(), Shown);

    // The pointer resting on the scores stays out of the screen's pixels.
    POINT origin{0, 0};
    ClientToScreen(game.window(), &origin);
    SetCursorPos(origin.x + ScoreAreaLeft + 5, origin.y + ScoreAreaTops[0] + 3);
    wintest::PumpMessagesFor(100ms);
    ExpectShownRecords(CaptureScoreBlocks(game.window()).blocks, "pointer on the strip");
}

}  // namespace
