// The 25x12 pixel image that the template file stores and the score reader
// captures, the threshold both apply, and the lookup of a block among templates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr int PixelBlockWidth = 25;
inline constexpr int PixelBlockHeight = 12;
inline constexpr int PixelBlockBytesPerPixel = 4;
inline constexpr std::size_t PixelBlockSize = 1200;
static_assert(PixelBlockSize == PixelBlockWidth * PixelBlockHeight * PixelBlockBytesPerPixel);

// Rows top to bottom, pixels left to right; each pixel is the 32-bit colour value
// as GetPixel returns it, least significant byte first: red, green, blue, top byte.
using PixelBlock = std::array<std::uint8_t, PixelBlockSize>;

// Bytes below this vanish under the threshold; this value and above survive.
inline constexpr std::uint8_t ThresholdFloor = 127;

// Slots 3..18 hold the templates of the sixteen values every file records.
// A race's adjustment can show a score beyond them, anywhere from 1 to 25 in
// the game; slots 1, 2 and 19..25 hold those a player recorded, all zero
// (never compared) until then. Slot 0 stays zero.
inline constexpr int LowestScore = 3;
inline constexpr int HighestScore = 18;
inline constexpr int LowestRecordableScore = 1;
inline constexpr int HighestRecordableScore = 25;
inline constexpr int TemplateSlotCount = HighestRecordableScore + 1;
// A block that matches no template. No recordable value, so a recorded 19 or
// 2 is never taken for "unread", and it adds nothing to a total.
inline constexpr int UnmatchedScore = 0;
using TemplateSlots = std::array<PixelBlock, TemplateSlotCount>;
static_assert(sizeof(TemplateSlots) == TemplateSlotCount * PixelBlockSize, "slots lie back to back");

// The process-wide table: null until the first load creates it.
extern std::unique_ptr<TemplateSlots> TemplateTable;

// Template file layout: one record per score 3..18, back to back, no header.
inline constexpr std::size_t TemplateFileSize = PixelBlockSize * (HighestScore - LowestScore + 1);
constexpr std::size_t TemplateRecordOffset(int value) {
    return PixelBlockSize * static_cast<std::size_t>(value - LowestScore);
}

// Clears every byte below ThresholdFloor, in place.
void ThresholdBlock(PixelBlock& block);

// Stores a colour value (COLORREF layout) as pixel (x, y) of the block.
void StorePixel(PixelBlock& block, int x, int y, std::uint32_t colorValue);

// Fills a slot from a record of which only `count` bytes could be read (the rest
// reads as zero), then thresholds it.
void FillTemplateSlot(PixelBlock& slot, const std::uint8_t* record, std::size_t count);

// A set of score values 1..25, one bit per value.
using ScoreValueSet = std::uint32_t;
constexpr ScoreValueSet ScoreValueBit(int value) { return ScoreValueSet{1} << value; }
constexpr bool HasScoreValue(ScoreValueSet set, int value) { return (set & ScoreValueBit(value)) != 0; }
// The sixteen values of the records, 3..18.
inline constexpr ScoreValueSet AllScoreValues = ScoreValueBit(HighestScore + 1) - ScoreValueBit(LowestScore);
// The values beyond them that a file may hold after its records: 1, 2 and 19..25.
inline constexpr ScoreValueSet ExtraScoreValues =
    (ScoreValueBit(HighestRecordableScore + 1) - ScoreValueBit(LowestRecordableScore)) & ~AllScoreValues;
constexpr bool IsExtraValue(int value) {
    return value >= LowestRecordableScore && value <= HighestRecordableScore && HasScoreValue(ExtraScoreValues, value);
}

// True when the slot holds nothing: a thresholded capture of a drawn digit never is.
bool IsBlankBlock(const PixelBlock& block);

// The extra values whose slot holds a picture.
ScoreValueSet RecordedExtraValues(const TemplateSlots& table);

// True when the thresholded slot is no picture of a digit on the game's
// screen: a digit covers a small part of its 25x12 area, and the dark field
// around it, which the threshold turns to zeros, the rest; so one colour
// covers at least a quarter of any such picture. Random bytes, or another
// file's, spread over many colours (all-zero pixels are about one in
// sixteen there), and no colour comes near a quarter.
bool LooksLikeNoDigit(const PixelBlock& thresholded);
inline constexpr int DigitFieldShareDivisor = 4;

// Values whose template cannot be told apart from the screen or can never
// match it: an all-zero slot of 3..18 matches every dark area, two equal slots
// (a recorded extra value's among them) match each other's look, and a slot
// that looks like no digit matches nothing the game draws.
ScoreValueSet UnusableTemplates(const TemplateSlots& table);

// The recorded values whose slot looks like no digit.
ScoreValueSet NoDigitTemplates(const TemplateSlots& table);

// Values the loaded table cannot read: UnusableTemplates plus records the file
// cut short. Every value until a load has filled the table.
extern ScoreValueSet MissingTemplateValues;

// The looks of a warrior's Strength of 18 ("18/nn") the loaded file records,
// thresholded; empty before a load and for a file without them.
extern std::vector<PixelBlock> EighteenLooks;

// A Strength's score: its MatchScore, or 18 when it matches none of the
// templates but one of `eighteenLooks`.
int MatchStrength(const PixelBlock& thresholded, const TemplateSlots& table,
                  const std::vector<PixelBlock>& eighteenLooks);

// "3, 4 and 17": the values of the set in ascending order.
std::string ScoreValueListText(ScoreValueSet values);

// The highest score whose template equals the (already thresholded) block byte
// for byte: 3..18, or a recorded extra value; UnmatchedScore when none does.
int MatchScore(const PixelBlock& thresholded, const TemplateSlots& table);
