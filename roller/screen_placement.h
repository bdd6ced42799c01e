// Where the game's 640x480 ability screen lies in its window's client area, and
// at what scale. A DirectDraw wrapper may stretch it to fill the window (its
// shape kept or not), keep its shape with bars on two sides, scale it by whole
// multiples with borders around it, or a larger game window may show it
// unscaled in its middle; any of these sharp (each screen pixel a block of
// client pixels) or smoothed. Decided without the platform from a picture of
// the client; roller/score_reader.cpp takes the picture, and the reads and the
// clicks go through the placement found.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "roller/game_screen.h"
#include "roller/pointer_input.h"
#include "roller/score_strip.h"
#include "templates/screen_layout.h"

// The screen's place in a client area of the given size. The pixel-for-pixel
// one is the default: every point and area of roller/game_screen.h as it stands.
struct ScreenPlacement {
    std::int32_t clientWidth = GameScreenWidth;
    std::int32_t clientHeight = GameScreenHeight;
    PixelRect shown{0, 0, GameScreenWidth, GameScreenHeight};
    // Each client pixel shows exactly one screen pixel, unblended: the score
    // areas read back the very pixels of the 640x480 screen.
    bool sharp = true;
    bool operator==(const ScreenPlacement&) const = default;

    bool PixelForPixel() const { return *this == ScreenPlacement{}; }
    std::int32_t ShownWidth() const { return shown.right - shown.left; }
    std::int32_t ShownHeight() const { return shown.bottom - shown.top; }
};

// The largest scale looked for: a 640x480 screen on a 2560x1920 client.
inline constexpr std::int32_t MostScreenScale = 4;

// The client pixel at the centre of a screen pixel's footprint:
// left + floor((p + 0.5) * shown width / 640), the same for rows. Pixel for
// pixel it is the screen pixel itself.
std::int32_t ClientColumnOf(const ScreenPlacement& placement, std::int32_t screenColumn);
std::int32_t ClientRowOf(const ScreenPlacement& placement, std::int32_t screenRow);

// A button point given from the window's outer corner, as roller/game_screen.h
// gives them, moved to where the placement shows it: the screen pixel it sits
// at is the offset less the window's frame (the client origin less the outer
// corner), and that pixel is mapped. Pixel for pixel the offset comes back unchanged.
ScreenPoint ButtonOffsetThrough(const ScreenPlacement& placement, ScreenPoint outerOffset, ScreenPoint frame);

// A copy of the whole client area, one colour value a pixel, rows top to bottom.
struct ClientPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::uint32_t* pixels = nullptr;
    std::uint32_t At(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// Finds the screen in the picture. The colour shared by most of the client's
// corners is taken for the border (none when all four differ: the screen then
// reaches the corners); the smallest rectangle outside which every pixel is
// that colour must lie within a pixel, on each side, of one of the places a
// client of that size can show the screen: filling it, its shape kept and
// centred, the largest whole multiple centred, or unscaled and centred. The
// scale must lie between 1 and MostScreenScale on each axis. Anything else,
// a screen smaller than 640x480 included, is no placement: a guess would put
// clicks where no button is. A client of exactly 640x480 is the
// pixel-for-pixel placement, looked at no further.
std::optional<ScreenPlacement> FindScreenPlacement(const ClientPicture& picture);

// Whether the placed screen is sharp: inside the score strip every client
// pixel equals the colour at the centre of a screen pixel its footprint
// overlaps. A smoothed screen blends the digits' edges into colours no single
// screen pixel shows.
bool ShowsSharpScreen(const ClientPicture& picture, const ScreenPlacement& placement);

// The client rectangle that holds the sample point of every pixel of the score
// areas whose first screen rows are `tops`.
PixelRect SampledStripRect(const ScreenPlacement& placement, std::span<const std::int32_t> tops);

// The 25x12 block of the score area whose first screen row is `top`, each
// pixel the client pixel at its centre, from a copy holding all of them: a
// sharp screen at any scale gives back its pixel-for-pixel block.
PixelBlock SampledBlockFromCopy(const CopiedPixels& copy, const ScreenPlacement& placement, std::int32_t top);

// A taught layout's screen in a client of this size: the whole client, sharp,
// at the size the layout was taught on; nothing at any other size, where its
// buttons and areas lie elsewhere.
std::optional<ScreenPlacement> LayoutPlacement(const ScreenLayout& layout, std::int32_t clientWidth,
                                               std::int32_t clientHeight);

// The 25x12 block of a taught layout's area, each pixel the client pixel at
// its sample point (templates/screen_layout.h), from a copy holding them all.
PixelBlock LayoutBlockFromCopy(const CopiedPixels& copy, const LayoutRect& area);
