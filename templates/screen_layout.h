// A layout of the game's ability screen taught by the player (KESTRANE.LAY):
// where the three buttons are and where the six scores are drawn, in client
// pixels, for a release of the game whose screen is not the 640x480 one that
// roller/game_screen.h describes. Kestrane and the template maker load it
// here; the reads and the clicks go through it when it is loaded.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "templates/pixel_block.h"

inline constexpr char LayoutFileName[] = "KESTRANE.LAY";
inline constexpr int LayoutAreaCount = 6;

struct LayoutPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const LayoutPoint&) const = default;
};

// Right and bottom exclusive.
struct LayoutRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool operator==(const LayoutRect&) const = default;
};

struct ScreenLayout {
    // The client size the layout was taught on; a client of another size
    // shows the screen elsewhere, and nothing is read or clicked there.
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    LayoutPoint reroll, store, recall;
    std::array<LayoutRect, LayoutAreaCount> areas{};  // in the game's screen order, Strength first
    // Where the screen shows the roll's total, when it does: never read, kept
    // so that a player reading the file sees what was told apart from the six.
    std::optional<LayoutRect> total;
    bool operator==(const ScreenLayout&) const = default;
};

// The layout in force: loaded by Kestrane's Start and by the template maker
// from the file beside the data file; nothing while the 640x480 screen is read.
extern std::optional<ScreenLayout> TaughtLayout;

// The client pixel read for sample cell `cell` of `count` across an extent:
// the pixel nearest the cell's centre, start + floor((2 cell + 1) extent / (2 count)).
// A score area of any size is read as the 25x12 grid of these points, so a
// larger font is compared exactly as the 640x480 screen's digits are.
std::int32_t LayoutSamplePoint(std::int32_t start, std::int32_t extent, std::int32_t count, std::int32_t cell);
inline std::int32_t LayoutSampleColumn(const LayoutRect& area, std::int32_t column) {
    return LayoutSamplePoint(area.left, area.Width(), PixelBlockWidth, column);
}
inline std::int32_t LayoutSampleRow(const LayoutRect& area, std::int32_t row) {
    return LayoutSamplePoint(area.top, area.Height(), PixelBlockHeight, row);
}

// The smallest rectangle holding every area.
LayoutRect LayoutAreasBounds(const ScreenLayout& layout);

// The file's text: a line for the client size, one per button and one per
// area (x y width height), a comment at the top saying so.
std::string LayoutFileText(const ScreenLayout& layout);

// Reads the file's text. False with a sentence naming the line (and what it
// lacks) for anything else: an unknown or repeated name, a missing one, a
// number out of place, a button or an area outside the client, an empty area,
// two score areas that overlap.
bool ParseLayoutText(const std::string& text, ScreenLayout& layout, std::string& error);

// The layout file that goes with the data file at `dataPath`: KESTRANE.LAY in
// the same folder.
std::string LayoutPathFor(const std::string& dataPath);

// LoadLayoutFile, which reads the file through the system, is in
// templates/layout_file.h (Windows only).
