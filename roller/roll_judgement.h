// Whether a roll as read stands for what the game shows. The game keeps one
// roll, so a roll with a score that cannot be read must never replace it.
#pragma once

#include <cstdint>
#include <string>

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
// template, strength too) against the values the loaded templates cannot read. A score is
// unreadable when it matched no template or a template that cannot be trusted;
// an unmatched strength is a fighter's 18/nn, which has no template, unless the
// file lacks one of 3 to 17, when it may be any of them.
JudgedRoll JudgeRoll(const AbilityScores& matched, ScoreValueSet missingValues);

// The notice at the first Start when the template file lacks values.
std::string MissingValuesNoticeText(ScoreValueSet missingValues);

// The notice at the first Start when the template file's section of values
// beyond 3 to 18 is damaged or cut short: the values it held are not read.
std::string DamagedExtrasNoticeText();

// How a player records a value beyond 3 to 18 (the notice's last paragraph).
std::string ExtraValuesHintText();
