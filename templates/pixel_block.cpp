#include "templates/pixel_block.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<TemplateSlots> TemplateTable;
ScoreValueSet MissingTemplateValues = AllScoreValues;

void ThresholdBlock(PixelBlock& block) {
    for (std::uint8_t& byte : block) {
        if (byte < ThresholdFloor) byte = 0;
    }
}

void StorePixel(PixelBlock& block, int x, int y, std::uint32_t colorValue) {
    const std::size_t offset =
        static_cast<std::size_t>(PixelBlockBytesPerPixel * (PixelBlockWidth * y + x));
    for (int i = 0; i < PixelBlockBytesPerPixel; ++i) {
        block[offset + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((colorValue >> (8 * i)) & 0xFFu);
    }
}

void FillTemplateSlot(PixelBlock& slot, const std::uint8_t* record, std::size_t count) {
    const std::size_t copied = std::min(count, slot.size());
    if (copied > 0) std::memcpy(slot.data(), record, copied);
    std::fill(slot.begin() + static_cast<std::ptrdiff_t>(copied), slot.end(), std::uint8_t{0});
    ThresholdBlock(slot);
}

int MatchScore(const PixelBlock& thresholded, const TemplateSlots& table) {
    int score = UnmatchedScore;
    // Every slot is compared so that when two templates are equal the higher wins.
    for (int value = LowestScore; value <= HighestScore; ++value) {
        if (thresholded == table[static_cast<std::size_t>(value)]) score = value;
    }
    return score;
}

ScoreValueSet UnusableTemplates(const TemplateSlots& table) {
    static const PixelBlock blank{};
    ScoreValueSet unusable = 0;
    for (int value = LowestScore; value <= HighestScore; ++value) {
        const PixelBlock& slot = table[static_cast<std::size_t>(value)];
        if (slot == blank) unusable |= ScoreValueBit(value);
        for (int other = LowestScore; other < value; ++other) {
            if (slot == table[static_cast<std::size_t>(other)]) unusable |= ScoreValueBit(value) | ScoreValueBit(other);
        }
    }
    return unusable;
}

std::string ScoreValueListText(ScoreValueSet values) {
    std::string text;
    int listed = 0;
    int remaining = 0;
    for (int value = LowestScore; value <= HighestScore; ++value) remaining += HasScoreValue(values, value);
    for (int value = LowestScore; value <= HighestScore; ++value) {
        if (!HasScoreValue(values, value)) continue;
        if (listed > 0) text += remaining == 1 ? " and " : ", ";
        text += std::to_string(value);
        ++listed;
        --remaining;
    }
    return text;
}
