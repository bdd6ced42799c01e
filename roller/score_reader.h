// Reading the six ability scores from the game window's pixels. Kestrane, the
// template maker and the benchmark all capture through these.
#pragma once

#include <windows.h>

#include <cstdint>

#include "roller/game_screen.h"
#include "templates/pixel_block.h"

// The raw 25x12 block of the score area whose first client row is `top` in
// `window`, one GetPixel per pixel; unreadable pixels come out as four 255 bytes.
PixelBlock CaptureScoreBlock(HWND window, std::int32_t top);

// Captures the score area at `top`, thresholds it and gives the score whose
// template in TemplateTable it equals: 3..18, or 19 when none matches.
std::int32_t ReadScoreAt(HWND window, std::int32_t top);

// The six scores in the game's screen order; an unmatched strength counts as 18.
void ReadAbilityScores(HWND window, AbilityScores& scores);
