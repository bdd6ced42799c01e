// The pictures of values beyond 3..18 (an elf's Dexterity of 19, a dwarf's
// Charisma of 2) that a template file holds after its sixteen records.
//
// The sixteen records stay where they always were, so any reader of the old
// layout reads such a file as before, and a file without extra values stays
// 19,200 bytes. The section after them:
//
//   offset 19,200  8 bytes   the tag "KESTXV01"
//                  4 bytes   count N of values, 1..9, little-endian
//                  N times:  4 bytes the value (1, 2 or 19..25), then its 1,200-byte picture
//                  4 bytes   CRC-32 of everything from the tag to the last picture
//
// A file may carry other bytes after its records (an old loader ignores
// them): unless they are a whole section whose tag, count, values and checksum
// all hold, none of them is taken for a picture. Bytes after a section are
// ignored as well.
//
// A file made from a screen not shown pixel for pixel says so in a second
// section, after the first (or at 19,200 when there is no first). An old
// loader reads no further than the first section, and one that finds no first
// section ignores these bytes, so neither the records nor the extra values
// change for it:
//
//                  8 bytes   the tag "KESTSZ01"
//                  4 bytes   width of the shown 640x480 screen, in client pixels
//                  4 bytes   height of it
//                  4 bytes   flags: bit 0 set when the screen was sharp
//                  4 bytes   CRC-32 of the 20 bytes before it
//
// A file without it was made from a sharp screen, pixel for pixel or at a
// whole-pixel scale: its pictures are the screen's own pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "templates/pixel_block.h"

// The data file, looked up by this bare name in the current directory only.
inline constexpr char TemplateFileName[] = "KESTRANE.DAT";

inline constexpr char ExtraValuesTag[] = "KESTXV01";
inline constexpr std::size_t ExtraValuesTagSize = sizeof(ExtraValuesTag) - 1;
inline constexpr std::size_t ExtraValueEntrySize = 4 + PixelBlockSize;
inline constexpr int MostExtraValues = 9;  // 1, 2 and 19..25
// The longest section: a loader need read no more than this after the records.
inline constexpr std::size_t LongestExtraValuesSection =
    ExtraValuesTagSize + 4 + MostExtraValues * ExtraValueEntrySize + 4;

// CRC-32 (the polynomial of zip and PNG) of `size` bytes.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size);

// The size and look of the shown screen a file's pictures were taken from.
struct ShownScreenSize {
    std::int32_t width = 640;
    std::int32_t height = 480;
    bool sharp = true;
    bool operator==(const ShownScreenSize&) const = default;
};

inline constexpr char ShownSizeTag[] = "KESTSZ01";
inline constexpr std::size_t ShownSizeSectionSize = (sizeof(ShownSizeTag) - 1) + 4 * 4;

// Whether pictures taken from a screen shown as `madeAt` are the pictures a
// screen shown as `now` gives: any two sharp screens give the 640x480 screen's
// own pixels; a smoothed one gives its own blends, the same only at the same
// size and smoothed again.
bool PicturesServe(const ShownScreenSize& madeAt, const ShownScreenSize& now);

// A warrior's Strength of 18 shows a percentile, "18/nn", and each looks
// different in the score area; a third section, last, holds the looks the
// template maker recorded, each one read as 18. Not in the extra-values
// section, whose reader takes each value once and refuses a value of the
// records (an older reader would lose the 19s and 2s):
//
//                  8 bytes   the tag "KEST18NN"
//                  4 bytes   count N of looks, 1..100, little-endian
//                  N times:  the look's 1,200-byte picture
//                  4 bytes   CRC-32 of everything from the tag to the last picture
//
// It follows the size section, or the extra values when there is none, or the
// records when there are neither; an older reader stops before it.
inline constexpr char EighteenLooksTag[] = "KEST18NN";
inline constexpr int MostEighteenLooks = 100;  // 18/01 .. 18/00

std::vector<std::uint8_t> EighteenLooksSection(const std::vector<PixelBlock>& looks);

// The looks from the bytes that follow the sixteen records, each thresholded:
// past a whole extra-values section and a whole size section, when it is
// whole and valid there; none otherwise.
std::vector<PixelBlock> ReadEighteenLooks(const std::uint8_t* bytes, std::size_t size);

// True when, where the section of 18/nn looks begins (past a whole
// extra-values section and a whole size section), the bytes begin with such a
// section that cannot be read: cut short, or changed anywhere. Its looks are
// then lost to a reader, which must say so. Bytes that begin unlike its tag
// are no section at all; after a damaged extra-values section nobody can
// tell where it begins, and that damage is the one named.
bool EighteenLooksSectionDamaged(const std::uint8_t* bytes, std::size_t size);

// Where the section of 18/nn looks begins in the bytes after the records.
std::size_t EighteenLooksOffset(const std::uint8_t* bytes, std::size_t size);

// Said wherever a file whose section of 18/nn looks is damaged is read.
std::string DamagedEighteenLooksText(const std::string& fileName);

// What a file holds after its sixteen records beside the extra values' pictures.
struct TemplateFileTail {
    std::vector<PixelBlock> eighteenLooks;  // a warrior's 18/nn looks, thresholded
    ShownScreenSize madeAt;  // the pixel-for-pixel screen when the file records none
    bool extrasDamaged = false;  // ExtraValuesSectionDamaged
    // When extrasDamaged, every byte after the records as it is: a save writes
    // them back unchanged, so that no picture the section still holds is lost.
    std::vector<std::uint8_t> kept;
    bool looksDamaged = false;  // EighteenLooksSectionDamaged
    // When looksDamaged, the bytes from where that section begins to the end,
    // written back in its place by every save until the player drops them.
    std::vector<std::uint8_t> keptLooks;
};

// The section that records `madeAt`; empty for the pixel-for-pixel screen, so
// that such a file stays byte for byte what it always was.
std::vector<std::uint8_t> ShownSizeSection(const ShownScreenSize& madeAt);

// The recorded size from the bytes that follow the sixteen records: the
// section after a whole extra-values section, or at their start when there is
// none. The pixel-for-pixel screen when no whole, valid section is there.
ShownScreenSize ReadShownSize(const std::uint8_t* bytes, std::size_t size);

// The section for the recorded extra values of `table`; empty when it has none.
std::vector<std::uint8_t> ExtraValuesSection(const TemplateSlots& table);

// Reads a section from the bytes that follow the sixteen records. When they
// hold a whole, valid one, its pictures go thresholded into their slots of
// `table` and the values come back; otherwise nothing changes and 0 comes back.
ScoreValueSet ReadExtraValuesSection(const std::uint8_t* bytes, std::size_t size, TemplateSlots& table);

// True when the bytes that follow the sixteen records begin with an
// extra-values section that cannot be read: cut short anywhere, or changed
// (a bit flipped in its tag, count, values, pictures or checksum). Its
// pictures are then lost to a reader, which must say so rather than read the
// file as one without them. Bytes that begin unlike the tag (a note someone
// added) are no section at all.
bool ExtraValuesSectionDamaged(const std::uint8_t* bytes, std::size_t size);

// Said wherever a file whose extra-values section is damaged is read.
std::string DamagedExtraValuesText(const std::string& fileName);
