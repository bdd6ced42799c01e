#include "templates/extra_values.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> CrcTable = MakeCrcTable();

void AppendWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

std::uint32_t WordAt(const std::uint8_t* bytes) {
    std::uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = word << 8 | bytes[i];
    return word;
}

}  // namespace

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = CrcTable[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> ExtraValuesSection(const TemplateSlots& table) {
    const ScoreValueSet recorded = RecordedExtraValues(table);
    if (recorded == 0) return {};
    std::vector<std::uint8_t> section(ExtraValuesTag, ExtraValuesTag + ExtraValuesTagSize);
    std::uint32_t count = 0;
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) count += HasScoreValue(recorded, value);
    AppendWord(section, count);
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        if (!HasScoreValue(recorded, value)) continue;
        AppendWord(section, static_cast<std::uint32_t>(value));
        const PixelBlock& slot = table[static_cast<std::size_t>(value)];
        section.insert(section.end(), slot.begin(), slot.end());
    }
    AppendWord(section, Crc32(section.data(), section.size()));
    return section;
}

namespace {

// The length of the whole, valid extra-values section `bytes` begin with; 0 when they hold none.
std::size_t ValidExtraValuesSectionSize(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::size_t head = ExtraValuesTagSize + 4;
    if (size < head || std::memcmp(bytes, ExtraValuesTag, ExtraValuesTagSize) != 0) return 0;
    const std::uint32_t count = WordAt(bytes + ExtraValuesTagSize);
    if (count < 1 || count > MostExtraValues) return 0;
    const std::size_t body = head + count * ExtraValueEntrySize;
    if (size < body + 4 || WordAt(bytes + body) != Crc32(bytes, body)) return 0;

    ScoreValueSet values = 0;
    for (std::size_t entry = 0; entry < count; ++entry) {
        const std::uint32_t value = WordAt(bytes + head + entry * ExtraValueEntrySize);
        if (value > HighestRecordableScore || !IsExtraValue(static_cast<int>(value)) ||
            HasScoreValue(values, static_cast<int>(value))) {
            return 0;
        }
        values |= ScoreValueBit(static_cast<int>(value));
    }
    return body + 4;
}

}  // namespace

ScoreValueSet ReadExtraValuesSection(const std::uint8_t* bytes, std::size_t size, TemplateSlots& table) {
    if (ValidExtraValuesSectionSize(bytes, size) == 0) return 0;
    constexpr std::size_t head = ExtraValuesTagSize + 4;
    const std::uint32_t count = WordAt(bytes + ExtraValuesTagSize);
    ScoreValueSet values = 0;
    for (std::size_t entry = 0; entry < count; ++entry) {
        const std::uint8_t* at = bytes + head + entry * ExtraValueEntrySize;
        FillTemplateSlot(table[WordAt(at)], at + 4, PixelBlockSize);
        values |= ScoreValueBit(static_cast<int>(WordAt(at)));
    }
    return values;
}

namespace {

// A flipped bit or two in the tag still marks the section; a note someone
// added after the records differs from it in far more.
constexpr int MostTagBitsChanged = 2;

int ChangedBits(std::uint8_t a, std::uint8_t b) {
    int bits = 0;
    for (unsigned diff = static_cast<unsigned>(a ^ b); diff != 0; diff &= diff - 1) ++bits;
    return bits;
}

bool StartsWithShownSizeSection(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::size_t tagSize = sizeof(ShownSizeTag) - 1;
    return size >= ShownSizeSectionSize && std::memcmp(bytes, ShownSizeTag, tagSize) == 0 &&
           WordAt(bytes + ShownSizeSectionSize - 4) == Crc32(bytes, ShownSizeSectionSize - 4);
}

}  // namespace

bool ExtraValuesSectionDamaged(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0 || ValidExtraValuesSectionSize(bytes, size) != 0 || StartsWithShownSizeSection(bytes, size)) {
        return false;
    }
    int changed = 0;
    for (std::size_t i = 0; i < std::min(size, ExtraValuesTagSize); ++i) {
        changed += ChangedBits(bytes[i], static_cast<std::uint8_t>(ExtraValuesTag[i]));
    }
    return changed <= MostTagBitsChanged;
}

std::string DamagedExtraValuesText(const std::string& fileName) {
    return fileName + "'s section of values beyond 3 to 18 (after its sixteen records) is damaged or cut short: "
           "none of its pictures (a 19 or a 2 a race shows) can be read, so those values count as missing.";
}

bool PicturesServe(const ShownScreenSize& madeAt, const ShownScreenSize& now) {
    if (madeAt.sharp || now.sharp) return madeAt.sharp && now.sharp;
    return madeAt.width == now.width && madeAt.height == now.height;
}

std::vector<std::uint8_t> ShownSizeSection(const ShownScreenSize& madeAt) {
    if (madeAt == ShownScreenSize{}) return {};
    std::vector<std::uint8_t> section(ShownSizeTag, ShownSizeTag + sizeof(ShownSizeTag) - 1);
    AppendWord(section, static_cast<std::uint32_t>(madeAt.width));
    AppendWord(section, static_cast<std::uint32_t>(madeAt.height));
    AppendWord(section, madeAt.sharp ? 1u : 0u);
    AppendWord(section, Crc32(section.data(), section.size()));
    return section;
}

ShownScreenSize ReadShownSize(const std::uint8_t* bytes, std::size_t size) {
    // Past a whole extra-values section, as the loader reads it.
    const std::size_t skipped = ValidExtraValuesSectionSize(bytes, size);
    bytes += skipped;
    size -= skipped;
    constexpr std::size_t tagSize = sizeof(ShownSizeTag) - 1;
    if (!StartsWithShownSizeSection(bytes, size)) return {};
    ShownScreenSize madeAt;
    madeAt.width = static_cast<std::int32_t>(WordAt(bytes + tagSize));
    madeAt.height = static_cast<std::int32_t>(WordAt(bytes + tagSize + 4));
    madeAt.sharp = (WordAt(bytes + tagSize + 8) & 1u) != 0;
    // Sizes no placement gives are no record at all.
    if (madeAt.width < 640 || madeAt.height < 480 || madeAt.width > 640 * 4 || madeAt.height > 480 * 4) return {};
    return madeAt;
}

std::vector<std::uint8_t> EighteenLooksSection(const std::vector<PixelBlock>& looks) {
    if (looks.empty()) return {};
    std::vector<std::uint8_t> section(EighteenLooksTag, EighteenLooksTag + sizeof(EighteenLooksTag) - 1);
    AppendWord(section, static_cast<std::uint32_t>(looks.size()));
    for (const PixelBlock& look : looks) section.insert(section.end(), look.begin(), look.end());
    AppendWord(section, Crc32(section.data(), section.size()));
    return section;
}

std::size_t EighteenLooksOffset(const std::uint8_t* bytes, std::size_t size) {
    std::size_t offset = ValidExtraValuesSectionSize(bytes, size);
    if (StartsWithShownSizeSection(bytes + offset, size - offset)) offset += ShownSizeSectionSize;
    return offset;
}

namespace {

constexpr std::size_t EighteenLooksTagSize = sizeof(EighteenLooksTag) - 1;

// The length of the whole, valid section of looks `bytes` begin with; 0 when they hold none.
std::size_t ValidEighteenLooksSectionSize(const std::uint8_t* bytes, std::size_t size) {
    if (size < EighteenLooksTagSize + 4 || std::memcmp(bytes, EighteenLooksTag, EighteenLooksTagSize) != 0) return 0;
    const std::uint32_t count = WordAt(bytes + EighteenLooksTagSize);
    if (count < 1 || count > MostEighteenLooks) return 0;
    const std::size_t body = EighteenLooksTagSize + 4 + count * PixelBlockSize;
    if (size < body + 4 || WordAt(bytes + body) != Crc32(bytes, body)) return 0;
    return body + 4;
}

}  // namespace

std::vector<PixelBlock> ReadEighteenLooks(const std::uint8_t* bytes, std::size_t size) {
    const std::size_t skipped = EighteenLooksOffset(bytes, size);
    bytes += skipped;
    size -= skipped;
    if (ValidEighteenLooksSectionSize(bytes, size) == 0) return {};
    const std::uint32_t count = WordAt(bytes + EighteenLooksTagSize);
    std::vector<PixelBlock> looks(count);
    for (std::size_t i = 0; i < count; ++i) {
        FillTemplateSlot(looks[i], bytes + EighteenLooksTagSize + 4 + i * PixelBlockSize, PixelBlockSize);
    }
    return looks;
}

bool EighteenLooksSectionDamaged(const std::uint8_t* bytes, std::size_t size) {
    if (ExtraValuesSectionDamaged(bytes, size)) return false;
    const std::size_t skipped = EighteenLooksOffset(bytes, size);
    bytes += skipped;
    size -= skipped;
    if (size == 0 || ValidEighteenLooksSectionSize(bytes, size) != 0) return false;
    int changed = 0;
    for (std::size_t i = 0; i < std::min(size, EighteenLooksTagSize); ++i) {
        changed += ChangedBits(bytes[i], static_cast<std::uint8_t>(EighteenLooksTag[i]));
    }
    return changed <= MostTagBitsChanged;
}

std::string DamagedEighteenLooksText(const std::string& fileName) {
    return fileName + "'s section of a warrior's 18/nn Strength looks (its last) is damaged or cut short: none of "
           "its looks can be read.";
}
