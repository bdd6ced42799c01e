/*
 * Implements the threshold, pixel storage and template comparisons declared in the header, and
 * defines the three process-wide values a template load fills. Slots and captures are compared
 * byte for byte, so both must pass through ThresholdBlock first, which FillTemplateSlot does for
 * slots. Extra values take part in matching and checks only once their slot is non-blank, while
 * 3..18 always take part. UnusableTemplates and NoDigitTemplates judge a loaded table by the same
 * rules that MatchScore relies on.
 */
#include "templates/pixel_block.h"

#include <algorithm>
#include <array>
#include <cstring>

std::unique_ptr<TemplateSlots> TemplateTable;
// Every value counts as missing until a load replaces this.
ScoreValueSet MissingTemplateValues = AllScoreValues;
std::vector<PixelBlock> EighteenLooks;

void ThresholdBlock(PixelBlock& block) {
    for (std::uint8_t& byte : block) {
        if (byte < ThresholdFloor) byte = 0;
    }
}

void StorePixel(PixelBlock& block, int x, int y, std::uint32_t colorValue) {
    // Pixel (2, 1) starts at byte 4 * (25 * 1 + 2) = 108.
    const std::size_t offset =
        static_cast<std::size_t>(PixelBlockBytesPerPixel * (PixelBlockWidth * y + x));
    for (int i = 0; i < PixelBlockBytesPerPixel; ++i) {
        // Byte i takes bits 8i..8i+7, so the lowest byte of the colour value comes first.
        block[offset + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((colorValue >> (8 * i)) & 0xFFu);
    }
}

void FillTemplateSlot(PixelBlock& slot, const std::uint8_t* record, std::size_t count) {
    // A count above the slot size is clamped; a count of 0 copies nothing and leaves the slot all
    // zero.
    const std::size_t copied = std::min(count, slot.size());
    if (copied > 0) std::memcpy(slot.data(), record, copied);
    std::fill(slot.begin() + static_cast<std::ptrdiff_t>(copied), slot.end(), std::uint8_t{0});
    // Thresholded here so the slot compares directly with a thresholded capture.
    ThresholdBlock(slot);
}

bool IsBlankBlock(const PixelBlock& block) {
    return std::all_of(block.begin(), block.end(), [](std::uint8_t byte) { return byte == 0; });
}

ScoreValueSet RecordedExtraValues(const TemplateSlots& table) {
    ScoreValueSet recorded = 0;
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        // An extra value counts as recorded only when its slot holds some nonzero byte.
        if (IsExtraValue(value) && !IsBlankBlock(table[static_cast<std::size_t>(value)])) recorded |= ScoreValueBit(value);
    }
    return recorded;
}

namespace {

// The slots a read compares: 3..18 always, as the file always has them, and
// the extra values only once recorded, since an empty one would match any
// dark area.
ScoreValueSet ComparedValues(const TemplateSlots& table) { return AllScoreValues | RecordedExtraValues(table); }

}  // namespace

int MatchScore(const PixelBlock& thresholded, const TemplateSlots& table) {
    const ScoreValueSet compared = ComparedValues(table);
    int score = UnmatchedScore;
    // Every slot is compared so that when two templates are equal the higher wins.
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        // Values ascend, so a later equal slot overwrites an earlier match and the highest value
        // wins.
        if (HasScoreValue(compared, value) && thresholded == table[static_cast<std::size_t>(value)]) score = value;
    }
    return score;
}

bool LooksLikeNoDigit(const PixelBlock& thresholded) {
    // A blank block is reported as blank by its callers, not as noise.
    if (IsBlankBlock(thresholded)) return false;  // empty, not noise: said as such
    constexpr std::size_t Pixels = PixelBlockWidth * PixelBlockHeight;
    std::array<std::uint32_t, Pixels> colours{};
    for (std::size_t i = 0; i < Pixels; ++i) {
        // Each pixel's four bytes become one 32-bit value so that whole colours compare, not
        // single channels.
        std::memcpy(&colours[i], thresholded.data() + i * PixelBlockBytesPerPixel, PixelBlockBytesPerPixel);
    }
    // Sorting puts equal colours side by side, so the longest run is the count of the most common
    // colour.
    std::sort(colours.begin(), colours.end());
    std::size_t longest = 0;
    for (std::size_t run = 0, i = 0; i < Pixels; ++i) {
        run = i > 0 && colours[i] == colours[i - 1] ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    // With 300 pixels and divisor 4, the most common colour needs 75 pixels for a digit; a run of
    // 74 gives 296 < 300 and so no digit.
    return longest * DigitFieldShareDivisor < Pixels;
}

ScoreValueSet NoDigitTemplates(const TemplateSlots& table) {
    ScoreValueSet noDigit = 0;
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        // Runs over every slot, but blank slots give false, so unrecorded extras are never listed.
        if (LooksLikeNoDigit(table[static_cast<std::size_t>(value)])) noDigit |= ScoreValueBit(value);
    }
    return noDigit;
}

ScoreValueSet UnusableTemplates(const TemplateSlots& table) {
    const ScoreValueSet compared = ComparedValues(table);
    ScoreValueSet unusable = 0;
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        if (!HasScoreValue(compared, value)) continue;
        const PixelBlock& slot = table[static_cast<std::size_t>(value)];
        if (IsBlankBlock(slot) || LooksLikeNoDigit(slot)) unusable |= ScoreValueBit(value);
        // Each pair is checked once, with the lower value as `other`, and both of its values are
        // marked.
        for (int other = LowestRecordableScore; other < value; ++other) {
            if (HasScoreValue(compared, other) && slot == table[static_cast<std::size_t>(other)]) {
                unusable |= ScoreValueBit(value) | ScoreValueBit(other);
            }
        }
    }
    return unusable;
}

std::string ScoreValueListText(ScoreValueSet values) {
    std::string text;
    int listed = 0;
    int remaining = 0;
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        // Counting first lets the last separator be " and ": {3, 4, 17} gives "3, 4 and 17", and
        // an empty set gives "".
        remaining += HasScoreValue(values, value);
    }
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        if (!HasScoreValue(values, value)) continue;
        if (listed > 0) text += remaining == 1 ? " and " : ", ";
        text += std::to_string(value);
        ++listed;
        --remaining;
    }
    return text;
}

int MatchStrength(const PixelBlock& thresholded, const TemplateSlots& table,
                  const std::vector<PixelBlock>& eighteenLooks) {
    const int score = MatchScore(thresholded, table);
    // A template match comes first; the 18/nn looks are tried only when nothing matched.
    if (score != UnmatchedScore) return score;
    const bool look = std::find(eighteenLooks.begin(), eighteenLooks.end(), thresholded) != eighteenLooks.end();
    return look ? HighestScore : UnmatchedScore;
}
