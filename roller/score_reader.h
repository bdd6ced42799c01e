// Reading the six ability scores from the game window's pixels.
#pragma once

#include <cstdint>

#include "roller/game_screen.h"

// Captures the 25x12 score area whose first client row is `top` in GameWindow and
// gives the score whose template it equals: 3..18, or 19 when none matches.
std::int32_t ReadScoreAt(std::int32_t top);

// The six scores in the game's screen order; an unmatched strength counts as 18.
void ReadAbilityScores(AbilityScores& scores);
