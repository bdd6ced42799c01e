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
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "templates/pixel_block.h"

inline constexpr char ExtraValuesTag[] = "KESTXV01";
inline constexpr std::size_t ExtraValuesTagSize = sizeof(ExtraValuesTag) - 1;
inline constexpr std::size_t ExtraValueEntrySize = 4 + PixelBlockSize;
inline constexpr int MostExtraValues = 9;  // 1, 2 and 19..25
// The longest section: a loader need read no more than this after the records.
inline constexpr std::size_t LongestExtraValuesSection =
    ExtraValuesTagSize + 4 + MostExtraValues * ExtraValueEntrySize + 4;

// CRC-32 (the polynomial of zip and PNG) of `size` bytes.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size);

// The section for the recorded extra values of `table`; empty when it has none.
std::vector<std::uint8_t> ExtraValuesSection(const TemplateSlots& table);

// Reads a section from the bytes that follow the sixteen records. When they
// hold a whole, valid one, its pictures go thresholded into their slots of
// `table` and the values come back; otherwise nothing changes and 0 comes back.
ScoreValueSet ReadExtraValuesSection(const std::uint8_t* bytes, std::size_t size, TemplateSlots& table);
