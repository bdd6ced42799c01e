// Reading score areas with one copy of the game window's pixels instead of one
// GetPixel call per pixel: how a copied pixel becomes the bytes GetPixel would
// give, and which pixels a copy can stand for at all. Decided without the
// platform; roller/score_reader.cpp feeds it what the window's DC reports.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "roller/game_screen.h"
#include "templates/pixel_block.h"

// What GetPixel gives for a pixel it cannot read (CLR_INVALID).
inline constexpr std::uint32_t UnreadableColorValue = 0xFFFFFFFFu;

// Below this a display's colours are widened differently by GetPixel and by a
// copy into a 32-bit bitmap, so the copy cannot stand for GetPixel.
inline constexpr int LeastBitsPerPixelForCopy = 24;

// A 32-bit top-down DIB pixel, its bytes B, G, R, unused read as one
// little-endian value, turned into the colour value GetPixel gives for it:
// R, G, B from the low byte up and a top byte of 0.
constexpr std::uint32_t ColorValueOfCopiedPixel(std::uint32_t copied) {
    const std::uint32_t blue = copied & 0xFFu;
    const std::uint32_t green = (copied >> 8) & 0xFFu;
    const std::uint32_t red = (copied >> 16) & 0xFFu;
    return red | green << 8 | blue << 16;
}

// Right and bottom are outside, as in a Win32 RECT.
struct PixelRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool Contains(std::int32_t x, std::int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const PixelRect&) const = default;
};

// What the window's device context reports, all in client coordinates.
struct ClientView {
    PixelRect client;                // the client area; outside it GetPixel always fails
    std::vector<PixelRect> visible;  // the DC's visible region, as its rectangles
    PixelRect screen;                // the desktop
    int bitsPerPixel = 0;
};

inline constexpr std::size_t PixelsPerBlock = PixelBlockWidth * PixelBlockHeight;

// How the pixels of one score area come out of a copy.
struct AreaCopyPlan {
    // False: some pixel can be neither shown readable nor shown unreadable
    // (covered, off the desktop, a display below 24 bits): read the area pixel
    // by pixel instead of guessing.
    bool copyServes = false;
    // Row by row: true takes the copied pixel, false gives CLR_INVALID.
    std::array<bool, PixelsPerBlock> readable{};
};

// The plan for the area whose top-left client pixel is (left, top). A pixel is
// readable inside the client area, the visible region and the desktop at once;
// it is unreadable outside the client area.
AreaCopyPlan PlanAreaCopy(const ClientView& view, std::int32_t left, std::int32_t top);

// The client rectangle that one copy takes for the areas at `tops`, whose left
// edge is `left`: the span of the areas whose plan the copy serves, held to the
// client area and the desktop, so that it holds every readable pixel of them.
// The source of a copy never reaches off the desktop: under Wine such a BitBlt
// can give black for the whole copy, the pixels on the desktop included.
// Empty when no served area has a readable pixel.
PixelRect CopyRectOf(const ClientView& view, std::int32_t left, std::span<const std::int32_t> tops,
                     std::span<const AreaCopyPlan> plans);

// A top-down 32-bit copy of client pixels: `width` pixels a row, its first
// pixel at client (left, top).
struct CopiedPixels {
    const std::uint32_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
};

// The block of the area at (areaLeft, areaTop), whose readable pixels must lie
// inside the copy, as GetPixel would have read it, by the plan's decision for each pixel.
PixelBlock BlockFromCopy(const CopiedPixels& copy, std::int32_t areaLeft, std::int32_t areaTop,
                         const AreaCopyPlan& plan);
