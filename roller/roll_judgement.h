// Whether a roll as read stands for what the game shows. The game keeps one
// roll, so a roll with a score that cannot be read must never replace it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "roller/character_rules.h"
#include "roller/game_screen.h"
#include "templates/pixel_block.h"

struct JudgedRoll {
    // As the panel shows them: an unmatched strength that can only be a
    // fighter's 18/nn as 18, and a score that cannot be read as UnmatchedScore,
    // which the panel shows as "?" and no total counts.
    AbilityScores scores{};
    // Every score is a value the templates recognise for sure.
    bool readable = true;
};

// The total with every unreadable score counted at the highest `race` can
// show there (an elf's Dexterity 19): a kept roll read this way is never
// taken for worse than it may be, so no roll of an equal total replaces it.
std::int32_t CautiousTotalOf(const JudgedRoll& roll, Race race);

// Judges the scores as matched (UnmatchedScore for an area that matches no
// template, strength too; 18 for a strength showing a recorded 18/nn look)
// against the values the loaded templates cannot read. A score is unreadable
// when it matched no template or a template that cannot be trusted. An
// unmatched strength counts as a warrior's 18/nn only when
// `unmatchedStrengthIs18` (UnmatchedStrengthCounts18) and the file lacks none
// of 3 to 17, which it might be otherwise.
JudgedRoll JudgeRoll(const AbilityScores& matched, ScoreValueSet missingValues, bool unmatchedStrengthIs18);

// Whether a Strength that matches no picture is taken for a warrior's 18/nn:
// only for a warrior's class, and only while the file records no 18/nn look
// (a file that records them names every look the score area tells apart).
// Any other class never shows 18/nn, so such a Strength is a misread.
bool UnmatchedStrengthCounts18(const Character& character, const std::vector<PixelBlock>& eighteenLooks);

// Whether the first Start of a session says NoEighteenLooksText: a warrior's
// file that records no 18/nn look (and whose section of them is not damaged,
// which has its own notice) while Kestrane counts an unmatched Strength as
// 18, which it does once the file lacks none of 3 to 17.
bool SayNoEighteenLooks(const Character& character, const std::vector<PixelBlock>& eighteenLooks,
                        bool looksDamaged, ScoreValueSet missingValues);

// Said by the template maker's read, whole.
std::string NoEighteenLooksText();

// What Kestrane's caption says of it, once a session while the first run rolls,
// without a box that would hold the run up. Short: the main window is 219
// pixels wide, and the whole sentence (about 150 characters) showed only its
// first words there.
inline constexpr char NoEighteenLooksStartNote[] = " - no 18/nn looks";

// The notice at the first Start when the template file lacks values.
std::string MissingValuesNoticeText(ScoreValueSet missingValues);

// The notice at the first Start when the template file's section of values
// beyond 3 to 18 is damaged or cut short: the values it held are not read.
std::string DamagedExtrasNoticeText();

// The notice at the first Start when the template file's section of a
// warrior's 18/nn looks is damaged or cut short.
std::string DamagedLooksNoticeText();

// How a player records a value beyond 3 to 18 (the notice's last paragraph).
std::string ExtraValuesHintText();
