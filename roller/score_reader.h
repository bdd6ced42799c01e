// Reading the six ability scores from the game window's pixels. Kestrane, the
// template maker and the benchmark all capture through these.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "roller/game_screen.h"
#include "templates/pixel_block.h"


// How pixels leave the game window. Both give the same bytes: a copy stands in
// only where it can show what GetPixel would say, and the rest is read pixel by
// pixel. The benchmark and the equivalence test pick each way by name.
enum class PixelReadWay {
    Copy,         // one BitBlt into a 32-bit bitmap, pixel by pixel where it cannot serve
    PixelByPixel  // one GetPixel call per pixel
};

// The raw 25x12 block of the score area whose first client row is `top` in
// `window`, as GetPixel reads it; unreadable pixels come out as four 255 bytes.
PixelBlock CaptureScoreBlock(HWND window, std::int32_t top, PixelReadWay way = PixelReadWay::Copy);

// The six raw blocks of a roll in the game's screen order, from one copy, and
// how many of the areas had to be read pixel by pixel.
struct ScoreBlocks {
    std::array<PixelBlock, AbilityCount> blocks{};
    int areasReadPixelByPixel = 0;
};
ScoreBlocks CaptureScoreBlocks(HWND window, PixelReadWay way = PixelReadWay::Copy);

// Captures the score area at `top`, thresholds it and gives the score whose
// template in TemplateTable it equals: 3..18, or 19 when none matches.
std::int32_t ReadScoreAt(HWND window, std::int32_t top);

// The six scores of captured blocks, each 3..18 or 19 when none matches; no wait.
void ScoresOfBlocks(const std::array<PixelBlock, AbilityCount>& blocks, AbilityScores& scores);

// The six scores in the game's screen order, from one capture; an unmatched
// strength counts as 18.
void ReadAbilityScores(HWND window, AbilityScores& scores);
