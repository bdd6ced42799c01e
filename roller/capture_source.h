// Where the score strip is read from: the game window's own device context, or
// the screen at the game window's place when that DC gives no picture. A game
// drawn through Direct3D or OpenGL (a DirectDraw replacement, say) leaves its
// window's DC black or stale while the screen shows the scores. Decided
// without the platform; roller/score_reader.cpp and the worker act on it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "roller/game_screen.h"
#include "roller/score_strip.h"
#include "roller/screen_placement.h"
#include "templates/pixel_block.h"

enum class CaptureSource {
    Window,  // GetDC(game window), as the game was always read
    Screen       // GetDC(NULL) at the game window's client position: what the player sees
};

using StripBlocks = std::array<PixelBlock, AbilityCount>;

// True when every pixel of the six raw blocks has the same colour value, so
// they hold no digit at all: the mark of a DC that gives no picture.
bool ShowsOneColour(const StripBlocks& blocks);

// The window's DC unless its six areas show one colour while the screen's
// show more than one at the same place.
CaptureSource ChooseCaptureSource(const StripBlocks& fromWindow, const StripBlocks& fromScreen);

// The six score areas together on the screen, for the game's client origin,
// where `placement` shows them, or where a taught layout holds them.
PixelRect ScoreStripOnScreen(std::int32_t clientLeft, std::int32_t clientTop, const ScreenPlacement& placement = {});

// Read from the screen, the strip shows whatever lies over the game there: a
// window over the Strength area alone would read as a fighter's 18/nn. So
// before each read from the screen the strip is looked at, at the corners of
// each score area (client coordinates): a window the size of an area or larger
// that overlaps one covers at least one of them. Each look is a call into the
// window system (about 0.1 ms under Wine), so there are no more than that.
// `showsGame(x, y)` says whether the game's own window is at a client point.
template <class ShowsGame>
bool StripShowsGame(ShowsGame&& showsGame) {
    for (const std::int32_t top : ScoreAreaTops) {
        const std::int32_t right = ScoreAreaLeft + ScoreAreaWidth - 1;
        const std::int32_t bottom = top + ScoreAreaHeight - 1;
        const std::int32_t points[][2] = {{ScoreAreaLeft, top}, {right, top}, {ScoreAreaLeft, bottom}, {right, bottom}};
        for (const auto& point : points) {
            if (!showsGame(point[0], point[1])) return false;
        }
    }
    return true;
}

// Where a window whose outer rectangle is `window` must move so that it covers
// none of `strip` while it stays wholly inside `desktop`: its position
// unchanged when it covers none already; clear of the whole `game` window
// where the desktop has room for that, else just clear of the strip; the
// nearest such place. Nothing when the desktop has no such place.
struct ScreenSpot {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const ScreenSpot&) const = default;
};
std::optional<ScreenSpot> PlaceClearOf(const PixelRect& window, const PixelRect& strip, const PixelRect& game,
                                       const PixelRect& desktop);

// Kestrane's caption for the source in use: the plain caption for the window's
// DC; for the screen it says so, or asks to be moved when Kestrane found no
// place off the scores by itself.
std::string CaptionForSource(const std::string& caption, CaptureSource source, bool coversScores);

// The template maker's line about the source, empty for the window's DC.
std::string SourceNote(CaptureSource source);
