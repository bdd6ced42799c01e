// The stand-in's picture of the ability screen, painted into plain memory so
// that the window and the written template file come from the same pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "templates/pixel_block.h"
#include "tools/standin/standin_rolls.h"

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;

// Colour values as GetPixel returns them: 0x00BBGGRR.
constexpr std::uint32_t ColorOf(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue) << 16;
}

// The score fields mix bytes on both sides of the threshold: the field and the
// glyph shadow are dim (every byte below 127, gone after the threshold), the
// glyph face keeps two bright bytes and one of exactly 127.
inline constexpr std::uint32_t ScoreFieldColor = ColorOf(72, 52, 118);
inline constexpr std::uint32_t ScoreShadowColor = ColorOf(110, 84, 34);
inline constexpr std::uint32_t ScoreGlyphColor = ColorOf(240, 214, 127);

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The box behind the score whose area starts at client row `top`; wide enough
// for a fighter's "18/nn", which runs on past the 25 columns that are read.
Rect ScoreFieldRect(int top);

// A 640x480 image of colour values.
struct Canvas {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(ScreenWidth * ScreenHeight);
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * ScreenWidth + x)]; }
    void Set(int x, int y, std::uint32_t color) {
        if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) {
            pixels[static_cast<std::size_t>(y * ScreenWidth + x)] = color;
        }
    }
    void Fill(const Rect& rect, std::uint32_t color);
};

// Digits and '/' of the built-in score font; anything else draws nothing.
// Returns the width drawn, in pixels.
int DrawScoreText(Canvas& canvas, int left, int top, const std::string& text, int scale,
                  std::uint32_t face, std::uint32_t shadow);

// The field of the score area at `top`, with the score drawn in it.
void PaintScoreField(Canvas& canvas, int top, std::int32_t score, int percentile);

// Everything but the texts that the window draws with a system font: the
// backdrop, the panels, the six score fields and the three buttons.
struct ScreenButtons {
    Rect store, recall, reroll;
    int pressed = -1;  // 0 store, 1 recall, 2 reroll, -1 none
};
void PaintScreen(Canvas& canvas, const StandinRoll& roll, const ScreenButtons& buttons);

// The block the score reader captures from the area at `top`: the raw pixels,
// top byte 0, before any threshold.
PixelBlock CaptureScoreArea(const Canvas& canvas, int top);

// KESTRANE.DAT for this font: the raw capture of a field showing each value 3..18.
std::vector<std::uint8_t> TemplateFileBytes();
