// Whether a roll as read stands for what the game shows. The game keeps one
// roll, so a roll with a score that cannot be read must never replace it.
#pragma once

#include <cstdint>
#include <string>

#include "roller/game_screen.h"
#include "templates/pixel_block.h"

struct JudgedRoll {
    // As the panel shows them: an unmatched strength as 18, any other unmatched score as 19.
    AbilityScores scores{};
    // Every score is a value the templates recognise for sure.
    bool readable = true;
    // The total with every unreadable score counted at its highest, 18: a kept
    // roll read this way is never taken for worse than it may be.
    std::int32_t cautiousTotal = 0;
};

// Judges the scores as matched (19 for an area that matches no template, strength
// too) against the values the loaded templates cannot read. A score is
// unreadable when it matched no template or a template that cannot be trusted;
// an unmatched strength is a fighter's 18/nn, which has no template, unless the
// file lacks one of 3 to 17, when it may be any of them.
JudgedRoll JudgeRoll(const AbilityScores& matched, ScoreValueSet missingValues);

// The notice at the first Start when the template file lacks values.
std::string MissingValuesNoticeText(ScoreValueSet missingValues);
