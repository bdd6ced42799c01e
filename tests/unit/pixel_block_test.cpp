#include "templates/pixel_block.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

PixelBlock Filled(std::uint8_t value) {
    PixelBlock block;
    block.fill(value);
    return block;
}

TEST(ThresholdBlock, ClearsBytesBelow127AndKeepsTheRest) {
    struct Case { std::uint8_t in, out; };
    const Case cases[] = {{0, 0}, {1, 0}, {126, 0}, {127, 127}, {128, 128}, {200, 200}, {255, 255}};
    for (const Case& c : cases) {
        PixelBlock block = Filled(c.in);
        ThresholdBlock(block);
        EXPECT_EQ(block, Filled(c.out)) << "byte " << int(c.in);
    }
}

TEST(StorePixel, LaysOutRedGreenBlueTopByteAtRowMajorOffset) {
    PixelBlock block{};
    StorePixel(block, 24, 11, 0x00C08040u);  // last pixel: blue C0, green 80, red 40
    StorePixel(block, 1, 0, 0xFFFFFFFFu);    // an unreadable pixel
    EXPECT_EQ(block[1196], 0x40);
    EXPECT_EQ(block[1197], 0x80);
    EXPECT_EQ(block[1198], 0xC0);
    EXPECT_EQ(block[1199], 0x00);
    for (std::size_t i = 4; i < 8; ++i) EXPECT_EQ(block[i], 255);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[8], 0);
}

TEST(TemplateRecords, SitAt1200TimesValueLessThree) {
    EXPECT_EQ(TemplateRecordOffset(3), 0u);
    EXPECT_EQ(TemplateRecordOffset(10), 8400u);
    EXPECT_EQ(TemplateRecordOffset(18), 18000u);
    EXPECT_EQ(TemplateFileSize, 19200u);
}

TEST(FillTemplateSlot, ZeroFillsWhatTheRecordLacksAndThresholds) {
    std::vector<std::uint8_t> record(1000, 126);
    record[0] = 127;
    record[999] = 255;
    PixelBlock slot = Filled(77);  // stale contents must not survive
    FillTemplateSlot(slot, record.data(), record.size());
    EXPECT_EQ(slot[0], 127);
    EXPECT_EQ(slot[1], 0);
    EXPECT_EQ(slot[999], 255);
    for (std::size_t i = 1000; i < slot.size(); ++i) ASSERT_EQ(slot[i], 0) << i;

    FillTemplateSlot(slot, nullptr, 0);
    EXPECT_EQ(slot, Filled(0));
}

class MatchScoreTest : public ::testing::Test {
protected:
    TemplateSlots table{};
    void SetUp() override {
        for (int v = LowestScore; v <= HighestScore; ++v) {
            PixelBlock& slot = table[static_cast<std::size_t>(v)];
            slot.fill(0);
            slot[static_cast<std::size_t>(v)] = 200;  // each template differs in one byte
        }
    }
};

TEST_F(MatchScoreTest, FindsTheEqualTemplate) {
    EXPECT_EQ(MatchScore(table[7], table), 7);
    EXPECT_EQ(MatchScore(table[18], table), 18);
    EXPECT_EQ(MatchScore(table[3], table), 3);
}

TEST_F(MatchScoreTest, NoEqualTemplateGivesUnmatched) {
    PixelBlock block = table[7];
    block[1199] = 127;
    EXPECT_EQ(MatchScore(block, table), UnmatchedScore);
    EXPECT_EQ(MatchScore(Filled(255), table), UnmatchedScore);
}

TEST_F(MatchScoreTest, HighestEqualSlotWins) {
    table[12] = table[9];
    EXPECT_EQ(MatchScore(table[9], table), 12);
}

// A race's 19 or 2 is read once its picture is recorded; an extra value's
// empty slot never matches, not even a dark area, and slot 0 is never compared.
TEST_F(MatchScoreTest, ARecordedExtraValueMatchesAndAnEmptyOneNever) {
    PixelBlock dark = Filled(126);
    ThresholdBlock(dark);
    EXPECT_EQ(MatchScore(dark, table), UnmatchedScore);
    table[0] = Filled(255);
    EXPECT_EQ(MatchScore(Filled(255), table), UnmatchedScore);
    table[19] = Filled(255);
    table[2] = Filled(200);
    EXPECT_EQ(MatchScore(Filled(255), table), 19);
    EXPECT_EQ(MatchScore(Filled(200), table), 2);
    EXPECT_EQ(RecordedExtraValues(table), ScoreValueBit(2) | ScoreValueBit(19));
    // No recordable value is the unmatched one, so a recorded 19 is never taken for "nothing matched".
    EXPECT_FALSE(UnmatchedScore >= LowestRecordableScore && UnmatchedScore <= HighestRecordableScore);
}

TEST(MatchScore, AllZeroTableReadsADarkAreaAs18) {
    // A file that could not be opened leaves every slot zero: every dark area matches all of them.
    TemplateSlots zero{};
    PixelBlock dark = Filled(126);
    ThresholdBlock(dark);
    EXPECT_EQ(MatchScore(dark, zero), 18);
}

TEST_F(MatchScoreTest, UnusableTemplatesAreTheBlankAndTheEqualOnes) {
    EXPECT_EQ(UnusableTemplates(table), 0u);
    table[4] = PixelBlock{};
    table[12] = table[9];
    EXPECT_EQ(UnusableTemplates(table), ScoreValueBit(4) | ScoreValueBit(9) | ScoreValueBit(12));
    EXPECT_EQ(UnusableTemplates(TemplateSlots{}), AllScoreValues);
    // A recorded extra value that equals a record cannot be told from it either.
    table[19] = table[7];
    EXPECT_EQ(UnusableTemplates(table),
              ScoreValueBit(4) | ScoreValueBit(9) | ScoreValueBit(12) | ScoreValueBit(7) | ScoreValueBit(19));
}

TEST(ScoreValueListText, NamesTheValuesInOrder) {
    EXPECT_EQ(ScoreValueListText(ScoreValueBit(17)), "17");
    EXPECT_EQ(ScoreValueListText(ScoreValueBit(17) | ScoreValueBit(3)), "3 and 17");
    EXPECT_EQ(ScoreValueListText(ScoreValueBit(17) | ScoreValueBit(3) | ScoreValueBit(4)), "3, 4 and 17");
    EXPECT_EQ(ScoreValueListText(AllScoreValues),
              "3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 and 18");
}

// A Strength reads 18 for a recorded 18/nn look, and a template's own value
// before any look; what matches neither stays unmatched.
TEST(MatchStrength, ARecordedEighteenLookReadsEighteen) {
    TemplateSlots table{};
    for (int value = LowestScore; value <= HighestScore; ++value) {
        table[static_cast<std::size_t>(value)].fill(0);
        table[static_cast<std::size_t>(value)][static_cast<std::size_t>(value)] = 200;
    }
    PixelBlock look{};
    look[500] = 180;
    PixelBlock other{};
    other[501] = 180;
    const std::vector<PixelBlock> looks = {look};
    EXPECT_EQ(MatchStrength(look, table, looks), 18);
    EXPECT_EQ(MatchStrength(table[9], table, looks), 9);
    EXPECT_EQ(MatchStrength(other, table, looks), UnmatchedScore);
    EXPECT_EQ(MatchStrength(look, table, {}), UnmatchedScore);
}

}  // namespace
