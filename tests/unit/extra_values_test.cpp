/*
 * Tests that build and read the byte sections a template file may carry after its sixteen records:
 * the extra values (pictures for values beyond 3 to 18), the shown screen size, and a warrior's
 * 18/nn looks, which follow one another in that order when present. Each writer returns an empty
 * vector when it has nothing to write, and each reader takes the bytes that follow the records.
 * The tests check each layout, that only a whole section with a matching CRC-32 is read, that
 * damage is told from absence, and that a reader of an earlier section answers the same whatever
 * follows. The helpers build one valid extra-values section and reseal edited copies, so each case
 * judges a single change.
 */
#include "templates/extra_values.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// On a zeroed block, sets every eleventh byte from seed to 200 (seed 1 sets bytes 1, 12, 23, ...),
// so seeds 1 to 5 give pictures a test can tell apart after a round trip.
PixelBlock Picture(std::uint8_t seed) {
    PixelBlock block{};
    for (std::size_t i = seed; i < block.size(); i += 11) block[i] = 200;
    return block;
}

// Slots are set out of order, yet the section holds two entries, 2 then 19; the offsets used below
// follow from that: count at byte 8, first value at 12, second value at 12 + 4 + PixelBlockSize.
std::vector<std::uint8_t> ValidSection() {
    TemplateSlots table{};
    table[19] = Picture(1);
    table[2] = Picture(2);
    table[7] = Picture(3);  // a record's value: never part of the section
    return ExtraValuesSection(table);
}

// Writes the word lowest byte first into four bytes that must already exist: 3 becomes 03 00 00
// 00, which is why a single byte such as section[8] can be compared with a small count.
void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(word >> (8 * i));
}

// The section's checksum made right again after a change, so that only the change is judged.
std::vector<std::uint8_t> Resealed(std::vector<std::uint8_t> bytes) {
    // The checksum covers every byte before the last four, which hold it; recomputing it lets a
    // test change a tag, count or value and still reach the reader's checks beyond the CRC.
    PutWord(bytes, bytes.size() - 4, Crc32(bytes.data(), bytes.size() - 4));
    return bytes;
}

TEST(ExtraValuesSection, LayoutIsTagCountValuePicturesAndChecksum) {
    EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>("123456789"), 9), 0xCBF43926u) << "the zip CRC-32";
    EXPECT_TRUE(ExtraValuesSection(TemplateSlots{}).empty()) << "no extra value, no section";
    const std::vector<std::uint8_t> section = ValidSection();
    // Tag 8, count 4, then per value a 4-byte value and its picture, then a 4-byte checksum; the
    // slot 7 picture adds nothing.
    ASSERT_EQ(section.size(), 8 + 4 + 2 * (4 + PixelBlockSize) + 4);
    EXPECT_EQ(std::string(section.begin(), section.begin() + 8), "KESTXV01");
    EXPECT_EQ(section[8], 2);
    EXPECT_EQ(section[12], 2) << "values in ascending order";
    EXPECT_EQ(section[12 + 4 + PixelBlockSize], 19);
}

// What follows the sixteen records: only a whole, valid section gives values;
// anything else leaves every slot as it was.
TEST(ExtraValuesSection, OnlyAWholeValidSectionIsRead) {
    // Each variant changes one thing in a valid section; all but withJunkAfter and badChecksum are
    // resealed in the table below, so the CRC passes and the reader must refuse them on another
    // rule.
    const std::vector<std::uint8_t> valid = ValidSection();
    std::vector<std::uint8_t> withJunkAfter = valid;
    withJunkAfter.insert(withJunkAfter.end(), 500, 0xAB);
    std::vector<std::uint8_t> badChecksum = valid;
    // Byte 100 lies past the 16-byte start of the first entry, inside its picture; not resealed,
    // so only the checksum catches it.
    badChecksum[100] ^= 0x80;
    std::vector<std::uint8_t> badTag = valid;
    badTag[0] = 'k';
    std::vector<std::uint8_t> recordValue = valid;
    // The first entry becomes 7, a value the records already hold.
    recordValue[12] = 7;
    std::vector<std::uint8_t> twice = valid;
    // The second entry becomes 2, the same value as the first.
    twice[12 + 4 + PixelBlockSize] = 2;
    std::vector<std::uint8_t> beyond25 = valid;
    // 26 is one past the highest value the section may hold.
    beyond25[12 + 4 + PixelBlockSize] = 26;
    std::vector<std::uint8_t> countTooHigh = valid;
    // Claims three entries where only two follow.
    PutWord(countTooHigh, 8, 3);
    // Keeps only tag and count, sets the count to 0, then adds four zero bytes that Resealed fills
    // with the checksum: a 16-byte section with no entries.
    std::vector<std::uint8_t> countZero(valid.begin(), valid.begin() + 12);
    PutWord(countZero, 8, 0);
    countZero.resize(16);
    std::vector<std::uint8_t> text(400, 'x');  // a file someone added a note to

    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        ScoreValueSet values;
    } cases[] = {
        {"nothing after the records (the old 19,200 file)", {}, 0},
        {"a valid section", valid, ScoreValueBit(2) | ScoreValueBit(19)},
        {"a valid section, then other bytes", withJunkAfter, ScoreValueBit(2) | ScoreValueBit(19)},
        {"other bytes", text, 0},
        {"a section cut short", std::vector<std::uint8_t>(valid.begin(), valid.end() - 1), 0},
        {"a changed picture: the checksum fails", badChecksum, 0},
        {"another tag", Resealed(badTag), 0},
        {"a value of the records", Resealed(recordValue), 0},
        {"a value twice", Resealed(twice), 0},
        {"a value beyond 25", Resealed(beyond25), 0},
        {"a count beyond the entries", Resealed(countTooHigh), 0},
        {"a count of none", Resealed(countZero), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateSlots table{};
        // The table starts empty, so any picture found afterwards came from this read.
        EXPECT_EQ(ReadExtraValuesSection(c.bytes.data(), c.bytes.size(), table), c.values);
        // A slot holds its picture exactly when the returned set names its value; every refused
        // case must leave both slots empty, so a partial read of a bad section fails here.
        EXPECT_EQ(table[19] == Picture(1), HasScoreValue(c.values, 19));
        EXPECT_EQ(table[2] == Picture(2), HasScoreValue(c.values, 2));
        // The set recovered from the table itself must agree with the set the reader returned.
        EXPECT_EQ(RecordedExtraValues(table), c.values);
    }
}

// A section that was there and broke (a flipped bit anywhere, or the file cut
// inside it) is told from no section at all, so that its loss is said.
TEST(ExtraValuesSection, ADamagedOrCutSectionIsToldFromNoSection) {
    const std::vector<std::uint8_t> valid = ValidSection();
    // A copy of the valid section with one bit changed and the checksum left as it was.
    const auto flipped = [&valid](std::size_t at, std::uint8_t bit) {
        std::vector<std::uint8_t> bytes = valid;
        bytes[at] ^= bit;
        return bytes;
    };
    // The first size bytes only, as a file cut inside the section.
    const auto cut = [&valid](std::size_t size) {
        return std::vector<std::uint8_t>(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
    };
    std::vector<std::uint8_t> withSize = valid;
    const std::vector<std::uint8_t> size = ShownSizeSection({960, 720, false});
    withSize.insert(withSize.end(), size.begin(), size.end());
    std::vector<std::uint8_t> damagedWithSize = withSize;
    // Byte 500 lies inside the pictures, so the extra values are damaged even with a valid size
    // section after them.
    damagedWithSize[500] ^= 0x10;

    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool damaged;
    } cases[] = {
        {"nothing after the records", {}, false},
        {"a valid section", valid, false},
        {"a valid section, then the size", withSize, false},
        {"the size alone", size, false},
        {"a note someone added", std::vector<std::uint8_t>(400, 'x'), false},
        {"zeros after the records", std::vector<std::uint8_t>(40, 0), false},
        {"a bit flipped in the tag", flipped(3, 0x04), true},
        {"a bit flipped in the count", flipped(9, 0x01), true},
        {"a bit flipped in a value", flipped(12, 0x02), true},
        {"a bit flipped in a picture", flipped(700, 0x80), true},
        {"a bit flipped in the checksum", flipped(valid.size() - 1, 0x01), true},
        {"a bit flipped in a picture, the size after it", damagedWithSize, true},
        {"cut 10 bytes in", cut(10), true},
        {"cut inside the tag", cut(3), true},
        {"cut before its checksum", cut(valid.size() - 4), true},
    };
    // Not damaged: no bytes, a size section alone, and bytes unlike the tag (text, zeros);
    // damaged: a one-bit change anywhere, including the tag, and any cut, even after three bytes
    // of tag.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtraValuesSectionDamaged(c.bytes.data(), c.bytes.size()), c.damaged);
    }
    // One message covers both kinds of lost value, since both live in the one section.
    EXPECT_EQ(DamagedExtraValuesText("KESTRANE.DAT"),
              "KESTRANE.DAT's section of values beyond 3 to 18 (after its sixteen records) is damaged or cut short: "
              "none of its pictures (a 19 or a 2 a race shows) can be read, so those values count as missing.");
}

// The size of the shown screen a file was made from, in its own section after
// the extra values: an older reader, which stops at them, reads them as before.
TEST(ShownSizeSection, RoundTripsAfterTheExtraValuesOrAloneAndAnythingElseIsPixelForPixel) {
    // The third field is true for the sharp screen and false for the smoothed one; a default
    // ShownScreenSize is pixel-for-pixel.
    const ShownScreenSize smoothed{960, 720, false};
    const ShownScreenSize sharp{1280, 960, true};
    EXPECT_TRUE(ShownSizeSection(ShownScreenSize{}).empty()) << "a pixel-for-pixel file stays as it always was";
    // The smoothed size gives a section of exactly ShownSizeSectionSize bytes.
    ASSERT_EQ(ShownSizeSection(smoothed).size(), ShownSizeSectionSize);

    const auto joined = [](std::vector<std::uint8_t> first, const std::vector<std::uint8_t>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    std::vector<std::uint8_t> changed = ShownSizeSection(smoothed);
    changed[9] ^= 1;  // the width, checksum left as it was
    // Five times 640 by 480 is written, but refused when read.
    std::vector<std::uint8_t> tooLarge = ShownSizeSection({640 * 5, 480 * 5, false});
    std::vector<std::uint8_t> brokenExtras = ValidSection();
    // Byte 20 lies in the first picture, so the extra values fail their checksum and the valid
    // size section after them is not returned.
    brokenExtras[20] ^= 1;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        ShownScreenSize read;
    } cases[] = {
        {"nothing after the records", {}, {}},
        {"extra values only", ValidSection(), {}},
        {"the size alone", ShownSizeSection(smoothed), smoothed},
        {"after the extra values", joined(ValidSection(), ShownSizeSection(sharp)), sharp},
        {"cut short", std::vector<std::uint8_t>(ShownSizeSectionSize - 1, 0), {}},
        {"a changed byte: the checksum fails", changed, {}},
        {"a size no window shows", tooLarge, {}},
        {"after a broken extra-values section: not found where looked for",
         joined(brokenExtras, ShownSizeSection(smoothed)), {}},
    };
    // Every refused case comes back as ShownScreenSize{}, the same value a pixel-for-pixel file
    // gives.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadShownSize(c.bytes.data(), c.bytes.size()), c.read);
    }
    // An older reader's view of a file with both sections: its extra values, unchanged.
    const std::vector<std::uint8_t> both = joined(ValidSection(), ShownSizeSection(smoothed));
    // The extra-values reader ignores the size section after it and still returns 2 and 19.
    TemplateSlots table{};
    EXPECT_EQ(ReadExtraValuesSection(both.data(), both.size(), table), ScoreValueBit(2) | ScoreValueBit(19));
}

// A warrior's 18/nn looks come last, after the extra values and the size:
// an older reader keeps its 19s and 2s and its size, and the looks load back
// thresholded from wherever the sections before them end.
TEST(EighteenLooksSection, FollowsTheOtherSectionsAndLeavesThemAsTheyWere) {
    PixelBlock look = Picture(4);
    look[3] = 60;  // below the threshold: loads as 0
    const std::vector<PixelBlock> looks = {look, Picture(5)};
    const std::vector<std::uint8_t> section = EighteenLooksSection(looks);
    // Looks carry no value word: tag 8, count 4, each look PixelBlockSize bytes, checksum 4.
    ASSERT_EQ(section.size(), 8 + 4 + 2 * PixelBlockSize + 4);
    EXPECT_EQ(std::string(section.begin(), section.begin() + 8), "KEST18NN");
    EXPECT_TRUE(EighteenLooksSection({}).empty());
    // The expected first look is the written one after ThresholdBlock, so its byte 3 of 60 is
    // compared as 0.
    PixelBlock thresholded = look;
    ThresholdBlock(thresholded);

    const auto joined = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> bytes;
        for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
        return bytes;
    };
    const ShownScreenSize smoothed{960, 720, false};
    // Byte 300 lies past the 12-byte header and is not resealed, so the checksum fails.
    std::vector<std::uint8_t> changed = section;
    changed[300] ^= 1;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool looksRead;
    } cases[] = {
        {"alone", section, true},
        {"after the extra values", joined({ValidSection(), section}), true},
        {"after the extra values and the size", joined({ValidSection(), ShownSizeSection(smoothed), section}), true},
        {"after the size", joined({ShownSizeSection(smoothed), section}), true},
        {"a changed byte", changed, false},
        {"cut short", std::vector<std::uint8_t>(section.begin(), section.end() - 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PixelBlock> read = ReadEighteenLooks(c.bytes.data(), c.bytes.size());
        // Either both looks come back or none; a changed or cut section gives no partial list.
        ASSERT_EQ(read.size(), c.looksRead ? 2u : 0u);
        if (c.looksRead) {
            // Only the first look is compared, as it alone holds a value below the threshold.
            EXPECT_EQ(read[0], thresholded);
        }
        // In no case are looks read while the same bytes count as a damaged extra-values section.
        EXPECT_FALSE(ExtraValuesSectionDamaged(c.bytes.data(), c.bytes.size()) && c.looksRead);
    }
    // An older reader's view: the 19 and 2, and the size, as before.
    const std::vector<std::uint8_t> all = joined({ValidSection(), ShownSizeSection(smoothed), section});
    // Adding the looks changes nothing an earlier reader sees: extra values and size read as
    // without them.
    TemplateSlots table{};
    EXPECT_EQ(ReadExtraValuesSection(all.data(), all.size(), table), ScoreValueBit(2) | ScoreValueBit(19));
    EXPECT_EQ(ReadShownSize(all.data(), all.size()), smoothed);
    EXPECT_FALSE(ExtraValuesSectionDamaged(section.data(), section.size())) << "the looks alone are no broken section";
}

// A section of 18/nn looks that was cut or changed is named, wherever the
// sections before it end, and found where it begins so that a save can keep
// its bytes; bytes unlike its tag, or after a damaged extra-values section
// (named as that), are not.
TEST(EighteenLooksSection, ADamagedOneIsFoundWhereItBegins) {
    const auto joined = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> bytes;
        for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
        return bytes;
    };
    // Two looks; each damaged case below changes or cuts this section without resealing.
    const std::vector<std::uint8_t> looks = EighteenLooksSection({Picture(4), Picture(5)});
    const auto flipped = [&](std::size_t at, std::uint8_t bit) {
        std::vector<std::uint8_t> bytes = looks;
        bytes[at] ^= bit;
        return bytes;
    };
    // The first 20 bytes: tag, count and eight bytes of the first look.
    const std::vector<std::uint8_t> cut(looks.begin(), looks.begin() + 20);
    const std::vector<std::uint8_t> size = ShownSizeSection({960, 720, false});
    std::vector<std::uint8_t> brokenExtras = ValidSection();
    // Byte 20 lies in the first picture, so this extra-values section fails its checksum.
    brokenExtras[20] ^= 1;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool damaged;
        std::size_t offset;  // where the looks begin, when damaged
    } cases[] = {
        {"a whole section", looks, false, 0},
        {"a whole section after the others", joined({ValidSection(), size, looks}), false, 0},
        {"nothing after the records", {}, false, 0},
        {"a note someone added", std::vector<std::uint8_t>(300, 'x'), false, 0},
        {"a bit flipped in a look", flipped(700, 0x10), true, 0},
        {"a bit flipped in the tag", flipped(5, 0x02), true, 0},
        {"a bit flipped in the count", flipped(8, 0x01), true, 0},
        {"cut 20 bytes in, after the others", joined({ValidSection(), size, cut}), true,
         ValidSection().size() + size.size()},
        {"cut inside the tag", std::vector<std::uint8_t>(looks.begin(), looks.begin() + 6), true, 0},
        {"after a damaged extra-values section", joined({brokenExtras, cut}), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A one-bit change in the tag, the count or a look, or any cut even inside the tag counts
        // as damaged; a whole section, no bytes and text do not.
        EXPECT_EQ(EighteenLooksSectionDamaged(c.bytes.data(), c.bytes.size()), c.damaged);
        if (c.damaged) {
            // The offset is where the looks begin: 0 when they come first, or the extra values'
            // length plus the size section's length when both precede them.
            EXPECT_EQ(EighteenLooksOffset(c.bytes.data(), c.bytes.size()), c.offset);
            // A damaged looks section is not also reported as damaged extra values; the last case,
            // with damaged extra values, reports only those.
            EXPECT_FALSE(ExtraValuesSectionDamaged(c.bytes.data(), c.bytes.size()));
        }
    }
    EXPECT_EQ(DamagedEighteenLooksText("KESTRANE.DAT"),
              "KESTRANE.DAT's section of a warrior's 18/nn Strength looks (its last) is damaged or cut short: none "
              "of its looks can be read.");
}

TEST(ShownSizeSection, PicturesServeAnySharpScreenAndASmoothedOneOnlyAtItsOwnSize) {
    // Pixel-for-pixel and sharp screens serve each other in either order; a smoothed one serves
    // only a smoothed screen of the same width and height.
    const ShownScreenSize pixelForPixel{};
    const ShownScreenSize sharp2x{1280, 960, true};
    const ShownScreenSize smoothed{960, 720, false};
    const ShownScreenSize smoothedOther{1000, 750, false};
    EXPECT_TRUE(PicturesServe(pixelForPixel, sharp2x));
    EXPECT_TRUE(PicturesServe(sharp2x, pixelForPixel));
    EXPECT_TRUE(PicturesServe(smoothed, smoothed));
    EXPECT_FALSE(PicturesServe(pixelForPixel, smoothed));
    EXPECT_FALSE(PicturesServe(smoothed, pixelForPixel));
    EXPECT_FALSE(PicturesServe(smoothed, smoothedOther));
    // The same 960 by 720 fails when the other screen is sharp: the flag must match as well as the
    // size.
    EXPECT_FALSE(PicturesServe(smoothed, ShownScreenSize{960, 720, true}));
}

}  // namespace
