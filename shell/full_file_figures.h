// What a full data file takes for each character the game allows: the figures
// `KESTRANE-ODDS.EXE collect` and the template maker give, for the Settings
// dialog. Counting them exactly takes most of a second a character, too long
// for a dialog to wait at each change of race or class, so the table is made
// once (tools/file_figures) and kept with the sources, and the unit tests
// hold it to the live computation.
#pragma once

#include <cstddef>
#include <string>

#include "roller/character_rules.h"
#include "roller/file_values.h"

struct FullFileFigures {
    Character character;
    CharacterFileOdds odds;
};

// A row for every race and every class it may take.
extern const FullFileFigures FullFileFiguresTable[];
extern const std::size_t FullFileFiguresCount;
// The template maker's limit on collect's rerolls the table was made for.
extern const long long FullFileFiguresCap;

// The row of `character`; null for a character the game does not allow.
const FullFileFigures* FullFileFiguresOf(const Character& character);

// The dialog's line: "A full data file: about 1,442 rerolls (25 s), 6,423 for
// one player in a hundred." The time is at the template maker's own pace, fast
// where the game allows it; where collect's limit stops one player in a
// thousand or more first, the line says how often. Empty for a character the
// game does not allow.
std::string FullFileFiguresText(const Character& character);
