// Reading the six ability scores from the game window's pixels.
#pragma once

#include <cstdint>

#include "roller/game_screen.h"
#include "templates/pixel_block.h"

// The raw 25x12 block of the score area whose first client row is `top` in
// GameWindow, one GetPixel per pixel; unreadable pixels come out as four 255 bytes.
PixelBlock CaptureScoreBlock(std::int32_t top);

// Captures the score area at `top`, thresholds it and gives the score whose
// template it equals: 3..18, or 19 when none matches.
std::int32_t ReadScoreAt(std::int32_t top);

// The six scores in the game's screen order; an unmatched strength counts as 18.
void ReadAbilityScores(AbilityScores& scores);
