#include "tools/standin/standin_screen.h"

#include "roller/game_screen.h"
#include "templates/screen_layout.h"
#include "tools/standin/standin_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

// Each value from LowestScore to HighestScore fills the slot indexed by the value itself, from
// PixelBlockSize bytes at its record offset. So table[3] holds the 3's record and lower slots stay
// zero.
TemplateSlots LoadedTemplates(const std::vector<std::uint8_t>& file) {
    TemplateSlots table{};
    for (int value = LowestScore; value <= HighestScore; ++value) {
        FillTemplateSlot(table[static_cast<std::size_t>(value)], file.data() + TemplateRecordOffset(value),
                         PixelBlockSize);
    }
    return table;
}

// A plain copy of the record's bytes with no FillTemplateSlot step, so tests can compare the file
// as stored against what loading or capturing yields.
PixelBlock Record(const std::vector<std::uint8_t>& file, int value) {
    PixelBlock block{};
    std::memcpy(block.data(), file.data() + TemplateRecordOffset(value), PixelBlockSize);
    return block;
}

// Fixed rectangles handed to PaintScreen in every test here; no test reads them back.
ScreenButtons SomeButtons() {
    ScreenButtons buttons;
    buttons.store = {181, 295, 265, 323};
    buttons.recall = {278, 295, 362, 323};
    buttons.reroll = {373, 295, 457, 323};
    return buttons;
}

// Every picture of a digit the stand-in draws is mostly its dark field, one
// colour once thresholded; a file of 19,200 random bytes has no such record,
// and every value of it is unusable, as Kestrane's notice and read say.
TEST(StandinTemplates, DigitsLookLikeDigitsAndRandomBytesDoNot) {
    const TemplateSlots table = LoadedTemplates(TemplateFileBytes());
    for (int value = LowestScore; value <= HighestScore; ++value) {
        EXPECT_FALSE(LooksLikeNoDigit(table[static_cast<std::size_t>(value)])) << value;
    }
    EXPECT_EQ(NoDigitTemplates(table), 0u);
    EXPECT_EQ(UnusableTemplates(table), 0u);

    // A fixed seed makes the noise file, and so each expectation below, the same on every run.
    std::mt19937 generator(19200);
    std::vector<std::uint8_t> noise(TemplateFileSize);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(generator() & 0xFF);
    const TemplateSlots random = LoadedTemplates(noise);
    // Both functions return a set of values, empty for the real file: here every value is in it.
    EXPECT_EQ(NoDigitTemplates(random), AllScoreValues);
    EXPECT_EQ(UnusableTemplates(random), AllScoreValues);
}

TEST(StandinTemplates, FileHoldsSixteenDistinctRecordsThatTheThresholdChanges) {
    const std::vector<std::uint8_t> file = TemplateFileBytes();
    ASSERT_EQ(file.size(), TemplateFileSize);
    const TemplateSlots table = LoadedTemplates(file);
    for (int value = LowestScore; value <= HighestScore; ++value) {
        const PixelBlock raw = Record(file, value);
        const PixelBlock& loaded = table[static_cast<std::size_t>(value)];
        // Dim bytes vanish and bright ones stay, exactly 127 among them.
        EXPECT_NE(raw, loaded) << value;
        EXPECT_NE(loaded, PixelBlock{}) << value;
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), std::uint8_t{127}), loaded.end()) << value;
        // Matching each loaded record against the whole table gives back its own value, so no two
        // loaded records are equal.
        EXPECT_EQ(MatchScore(loaded, table), value) << "no other template equals the one of " << value;
        // Every fourth byte of a raw record, starting at index 3, must be zero.
        for (std::size_t pixel = 3; pixel < PixelBlockSize; pixel += 4) ASSERT_EQ(raw[pixel], 0) << value;
    }
}

TEST(StandinTemplates, EveryScoreAreaOfTheScreenCapturesItsRecordExactly) {
    const std::vector<std::uint8_t> file = TemplateFileBytes();
    Canvas canvas;
    // Each value once in every area, the rest of the screen painted around it.
    for (int shift = 0; shift < 16; ++shift) {
        StandinRoll roll;
        for (int ability = 0; ability < AbilityCount; ++ability) {
            roll.scores[static_cast<std::size_t>(ability)] = LowestScore + (shift + ability) % 16;
        }
        PaintScreen(canvas, roll, SomeButtons());
        for (int ability = 0; ability < AbilityCount; ++ability) {
            const std::int32_t value = roll.scores[static_cast<std::size_t>(ability)];
            EXPECT_EQ(CaptureScoreArea(canvas, ScoreAreaTops[static_cast<std::size_t>(ability)]),
                      Record(file, value))
                << "value " << value << " in area " << ability;
        }
    }
}

TEST(StandinTemplates, FighterStrengthMatchesNoTemplate) {
    const TemplateSlots table = LoadedTemplates(TemplateFileBytes());
    Canvas canvas;
    // Each percentile from 1 to 100 is painted as 18/nn. The thresholded capture must match no
    // template, so 18/nn never reads as 18 or any other value.
    for (int percentile = 1; percentile <= 100; ++percentile) {
        StandinRoll roll;
        roll.scores = {18, 10, 10, 10, 10, 10};
        roll.strengthPercentile = percentile;
        PaintScreen(canvas, roll, SomeButtons());
        PixelBlock block = CaptureScoreArea(canvas, ScoreAreaTops[Strength]);
        ThresholdBlock(block);
        ASSERT_EQ(MatchScore(block, table), UnmatchedScore) << "18/" << percentile;
    }
}

}  // namespace

namespace {

// The 25x12 grid of sample points over `area`, thresholded, as a taught layout reads it.
PixelBlock SampledArea(const Canvas& canvas, const LayoutRect& area) {
    // One sample per block pixel, PixelBlockWidth by PixelBlockHeight, each taken at the layout's
    // sample point inside `area`.
    PixelBlock block{};
    for (int row = 0; row < PixelBlockHeight; ++row) {
        for (int column = 0; column < PixelBlockWidth; ++column) {
            StorePixel(block, column, row, canvas.At(LayoutSampleColumn(area, column), LayoutSampleRow(area, row)));
        }
    }
    ThresholdBlock(block);
    return block;
}

TEST(StandinRelaidScreen, LargerDigitsSampledOverTheirFieldTellEveryValueApart) {
    Canvas canvas;
    const Rect field = RelaidScoreField(Wisdom);
    // The same corners carried into the layout's rectangle type, so sampling covers exactly the
    // painted field.
    const LayoutRect area{field.left, field.top, field.right, field.bottom};
    std::vector<PixelBlock> seen;
    for (int value = LowestScore; value <= HighestScore; ++value) {
        StandinRoll roll;
        roll.scores = {10, 10, 10, 10, value, 10};
        PaintRelaidScreen(canvas, roll, -1);
        const PixelBlock block = SampledArea(canvas, area);
        EXPECT_FALSE(IsBlankBlock(block)) << value;
        // The block must differ from every earlier value's; with 16 values the linear search over
        // `seen` stays small.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), block), 0) << value << " samples as an earlier value";
        seen.push_back(block);
    }
}

TEST(StandinRelaidScreen, TotalFollowsTheRollAndNothingLiesWhereTheClassicScreenDrawsScores) {
    Canvas first, second;
    StandinRoll roll;
    roll.scores = {9, 9, 9, 9, 9, 9};
    PaintRelaidScreen(first, roll, -1);
    roll.scores = {9, 9, 9, 9, 9, 12};
    PaintRelaidScreen(second, roll, -1);
    const Rect total = RelaidTotalField();
    bool totalChanged = false;
    // Raising Charisma from 9 to 12 must change at least one pixel inside the total's field.
    for (int y = total.top; y < total.bottom; ++y) {
        for (int x = total.left; x < total.right; ++x) totalChanged = totalChanged || first.At(x, y) != second.At(x, y);
    }
    EXPECT_TRUE(totalChanged);
    // The classic score areas show no field colour: read at the fixed places, this screen shows no score.
    for (const std::int32_t top : ScoreAreaTops) {
        // Row top + 5 lies inside each classic area; no pixel along it may be the score field's
        // colour.
        for (int x = ScoreAreaLeft; x < ScoreAreaLeft + ScoreAreaWidth; ++x) EXPECT_NE(first.At(x, top + 5), ScoreFieldColor);
    }
}

}  // namespace
