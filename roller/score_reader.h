// Reading the six ability scores from the game window's pixels, through its DC
// or, when that gives no picture, from the screen at its place. Kestrane, the
// template maker and the benchmark all capture through these.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "roller/capture_source.h"
#include "roller/game_screen.h"
#include "roller/screen_placement.h"
#include "templates/pixel_block.h"


// How pixels leave the game window. Both give the same bytes: a copy stands in
// only where it can show what GetPixel would say, and the rest is read pixel by
// pixel. The benchmark and the equivalence test pick each way by name.
enum class PixelReadWay {
    Copy,         // one BitBlt into a 32-bit bitmap, pixel by pixel where it cannot serve
    PixelByPixel  // one GetPixel call per pixel
};

// Chooses, now, where the reads of `window` come from: its DC, or the screen
// when the DC gives no picture there and the screen does. Every read of that
// window keeps to the choice until the next one; the first read of another
// window chooses for it. Kestrane chooses at each batch start, so a batch
// never changes source; a template maker run chooses at its first read.
CaptureSource ChooseScoreSource(HWND window);

// The source chosen for `window`, choosing first when none is.
CaptureSource ScoreSourceOf(HWND window);

// Where `window`'s client shows the 640x480 screen, through the source chosen
// for it, as last found: at the source's choice, or at a read or a click that
// met a client of another size (each read and click looks at the size it
// uses). Nothing when the screen could not be placed. A client of the
// screen's own size is placed pixel for pixel without a look at its pixels;
// any other is placed from one copy of the whole client.
std::optional<ScreenPlacement> GameScreenPlacement(HWND window);
// The same, looked for afresh in the client as it is now.
std::optional<ScreenPlacement> PlaceGameScreenAgain(HWND window);

// One copy of `window`'s whole client area through its DC, a colour value a
// pixel (as ClientPicture holds them), rows top to bottom; false when it
// cannot be had. The template maker finds a taught layout's areas in these.
bool CopyWholeClient(HWND window, std::vector<std::uint32_t>& pixels, std::int32_t& width, std::int32_t& height);

// The raw 25x12 block of the score area whose first screen row is `top` in
// `window`, as GetPixel reads it from `source`, each pixel at the centre of
// the client pixels that show it where the window stretches or boxes the
// screen (roller/screen_placement.h); unreadable pixels (outside the client
// area, off the desktop for the screen) come out as four 255 bytes.
PixelBlock CaptureScoreBlockFrom(HWND window, std::int32_t top, CaptureSource source,
                                 PixelReadWay way = PixelReadWay::Copy);
// The same from the source chosen for `window`.
PixelBlock CaptureScoreBlock(HWND window, std::int32_t top, PixelReadWay way = PixelReadWay::Copy);

// The six raw blocks of a roll in the game's screen order, from one copy, and
// how many of the areas had to be read pixel by pixel.
struct ScoreBlocks {
    StripBlocks blocks{};
    int areasReadPixelByPixel = 0;
};
ScoreBlocks CaptureScoreBlocksFrom(HWND window, CaptureSource source, PixelReadWay way = PixelReadWay::Copy);
ScoreBlocks CaptureScoreBlocks(HWND window, PixelReadWay way = PixelReadWay::Copy);

// Captures the score area at `top`, thresholds it and gives the score whose
// template in TemplateTable it equals: 3..18 or a recorded value beyond them,
// or UnmatchedScore when none matches.
std::int32_t ReadScoreAt(HWND window, std::int32_t top);

// The six scores of captured blocks, each as ReadScoreAt gives it; no wait.
void ScoresOfBlocks(const std::array<PixelBlock, AbilityCount>& blocks, AbilityScores& scores);

// The six scores in the game's screen order, from one capture, as matched:
// UnmatchedScore for every area that matches no template, strength too.
void ReadMatchedScores(HWND window, AbilityScores& scores);

// The same, with an unmatched strength counted as 18.
void ReadAbilityScores(HWND window, AbilityScores& scores);
