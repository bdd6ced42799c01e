// Where the scores are read from: the decision between the game window's DC
// and the screen, and where Kestrane moves so that it never covers the strip.
#include "roller/capture_source.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets every byte of all six blocks to `byte`: 0 gives black, 0xFF gives all ones, which the table
// below reads as unreadable.
StripBlocks Filled(std::uint8_t byte) {
    StripBlocks blocks{};
    for (PixelBlock& block : blocks) block.fill(byte);
    return blocks;
}

// Black areas with a digit-like bright pixel at (x, y) of area `area`.
StripBlocks BlackWithDot(std::size_t area, int x, int y) {
    StripBlocks blocks = Filled(0);
    StorePixel(blocks[area], x, y, 0x007FD6F0u);
    return blocks;
}

// The stand-in's look: a dim field with bright glyph pixels in every area.
StripBlocks Digits() {
    // Area 0 has a bright pixel at (0,0) and a dim one at (1,0). Adding the area index shifts the
    // pattern, so no two areas are identical and none is one colour.
    StripBlocks blocks{};
    for (std::size_t area = 0; area < blocks.size(); ++area) {
        for (int y = 0; y < PixelBlockHeight; ++y) {
            for (int x = 0; x < PixelBlockWidth; ++x) {
                StorePixel(blocks[area], x, y, (x + y + static_cast<int>(area)) % 3 == 0 ? 0x007FD6F0u : 0x00763448u);
            }
        }
    }
    return blocks;
}

// The screen is chosen only when the window's strip is one colour across all six areas and the
// screen's differs. A single bright pixel anywhere in the window keeps the window. So does areas
// being uniform but in different colours, or both sides showing the same blank picture.
TEST(CaptureSource, ScreenOnlyWhenTheWindowShowsOneColourAndTheScreenDoesNot) {
    // A uniform grey strip of the kind a stale window frame gives, which must count as blank just
    // like black.
    StripBlocks grey = Filled(0x40);
    for (PixelBlock& block : grey) {
        for (std::size_t at = 3; at < block.size(); at += 4) block[at] = 0;  // a real colour value, top byte 0
    }
    StripBlocks areasUniformButDifferent = Filled(0);
    areasUniformButDifferent[4].fill(0x22);
    struct Case {
        const char* name;
        StripBlocks window;
        StripBlocks screen;
        CaptureSource chosen;
    };
    const Case cases[] = {
        {"black window, digits on screen", Filled(0), Digits(), CaptureSource::Screen},
        {"stale grey window, digits on screen", grey, Digits(), CaptureSource::Screen},
        {"digits both ways", Digits(), Digits(), CaptureSource::Window},
        {"digits in the window, black screen", Digits(), Filled(0), CaptureSource::Window},
        {"black both ways: nothing better on the screen", Filled(0), Filled(0), CaptureSource::Window},
        {"unreadable both ways (window gone)", Filled(0xFF), Filled(0xFF), CaptureSource::Window},
        {"one bright pixel in the last area's last pixel", BlackWithDot(5, 24, 11), Digits(),
         CaptureSource::Window},
        {"one bright pixel in the first area's first pixel", BlackWithDot(0, 0, 0), Digits(),
         CaptureSource::Window},
        {"each area one colour, but not the same one", areasUniformButDifferent, Digits(), CaptureSource::Window},
        {"screen differs from black by one pixel", Filled(0), BlackWithDot(3, 12, 6), CaptureSource::Screen},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseCaptureSource(c.window, c.screen), c.chosen) << c.name;
}

// At the default placement, the strip starts 381 right of and 110 below the client origin and
// spans 25 x 167 pixels; a negative origin shifts it the same way. At double size inside 60-pixel
// bars, pixel p maps to 2p + 1, so 381 gives 763 and 405 gives 811. The +1 makes the right and
// bottom edges exclusive.
TEST(CaptureSource, StripCoversTheSixAreasFromTheClientOrigin) {
    EXPECT_EQ(ScoreStripOnScreen(300, 82), (PixelRect{681, 192, 706, 359}));
    EXPECT_EQ(ScoreStripOnScreen(-200, 0), (PixelRect{181, 110, 206, 277}));
    ScreenPlacement twice;
    twice.clientWidth = 1400;
    twice.clientHeight = 960;
    twice.shown = {60, 0, 1340, 960};
    // From the centre of the first pixel of Strength to that of the last of Charisma.
    EXPECT_EQ(ScoreStripOnScreen(300, 82, twice), (PixelRect{300 + 60 + 763, 82 + 221, 300 + 60 + 811 + 1, 82 + 553 + 1}));
}

// A window already clear keeps its spot, and touching the strip is clear: 453 + 231 = 684, the
// strip's left edge. Otherwise the code tries beside the game: at 946, 946 + 231 = 1177 misses a
// 1024 desktop. If there is no room, it tries left of the game at 300 - 231 = 69. Failing both, it
// tries beside the strip: 709 + 231 = 940 fits 1024, but on a 900 desktop it falls back to 684 -
// 231 = 453. The top is clamped onto the desktop.
TEST(CaptureSource, KestraneMovesOffTheStripWithinTheDesktop) {
    const PixelRect desktop{0, 0, 1024, 768};
    const PixelRect wide{0, 0, 1920, 1080};
    // Kestrane is 231x427 with its frame.
    struct Case {
        const char* name;
        PixelRect window, strip, game, desktop;
        std::optional<ScreenSpot> spot;
    };
    const Case cases[] = {
        {"clear already: stays", {20, 50, 251, 477}, {684, 192, 709, 359}, {300, 60, 946, 546}, desktop,
         ScreenSpot{20, 50}},
        {"touching the strip's edge is clear", {453, 50, 684, 477}, {684, 192, 709, 359}, {300, 60, 946, 546},
         desktop, ScreenSpot{453, 50}},
        {"over the strip: right of the game, the nearest room clear of it", {20, 50, 251, 477},
         {185, 192, 210, 359}, {-200, 60, 446, 546}, desktop, ScreenSpot{446, 50}},
        {"over the strip: the nearer side of the game", {600, 100, 831, 527}, {684, 192, 709, 359},
         {300, 60, 946, 546}, wide, ScreenSpot{946, 100}},
        {"over the strip: left of the game, the only room", {600, 100, 831, 527}, {684, 192, 709, 359},
         {300, 60, 1800, 1000}, wide, ScreenSpot{69, 100}},
        {"no room beside the game: the nearer side of the strip", {600, 100, 831, 527}, {684, 192, 709, 359},
         {190, 60, 1020, 546}, desktop, ScreenSpot{709, 100}},
        {"no room beside the game, nor right of the strip", {600, 100, 831, 527}, {684, 192, 709, 359},
         {190, 60, 1020, 546}, {0, 0, 900, 768}, ScreenSpot{453, 100}},
        {"partly above the desktop: pulled down onto it, left of the game", {650, -100, 881, 327},
         {685, 192, 710, 359}, {300, 60, 946, 546}, desktop, ScreenSpot{69, 0}},
        {"no room at all", {0, 0, 231, 427}, {100, 100, 125, 267}, {0, 0, 1024, 768}, {0, 0, 240, 430},
         std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PlaceClearOf(c.window, c.strip, c.game, c.desktop), c.spot) << c.name;
}

// The window source never changes the caption, whatever the flag. The screen source appends a
// suffix, which asks to be moved when the flag is set.
TEST(CaptureSource, CaptionSaysTheScreenAndAsksForRoom) {
    EXPECT_EQ(CaptionForSource("Kestrane", CaptureSource::Window, false), "Kestrane");
    EXPECT_EQ(CaptionForSource("Kestrane", CaptureSource::Window, true), "Kestrane");
    EXPECT_EQ(CaptionForSource("Kestrane", CaptureSource::Screen, false), "Kestrane - reading the screen");
    EXPECT_EQ(CaptionForSource("Kestrane", CaptureSource::Screen, true), "Kestrane - move me off the scores");
    EXPECT_EQ(SourceNote(CaptureSource::Window), "");
    EXPECT_NE(SourceNote(CaptureSource::Screen).find("reading the screen"), std::string::npos);
}

// A covered strip is read as nothing: a window over any score area, even one
// of the size of an area placed inside it, is seen; one beside the strip or in
// the gap between two areas is not.
TEST(CaptureSource, TheStripIsCoveredByAWindowOverAnyOfItsAreas) {
    // Each case gives a cover rectangle; the strip counts as showing the game only if no point of
    // any score area falls inside it.
    struct Case {
        const char* name;
        PixelRect cover;  // client coordinates
        bool showsGame;
    };
    const std::int32_t left = ScoreAreaLeft;
    const std::int32_t strength = ScoreAreaTops[Strength];
    const std::int32_t charisma = ScoreAreaTops[Charisma];
    // Rectangles exclude their right and bottom edges. So a cover starting at left +
    // ScoreAreaWidth misses the strip, a one-column cover ending there hits its last column, and
    // {0, 0, 0, 0} contains nothing.
    const Case cases[] = {
        {"nothing over the game", {0, 0, 0, 0}, true},
        {"the whole game", {0, 0, 640, 480}, false},
        {"over Strength alone", {left - 5, strength - 5, left + 40, strength + 15}, false},
        {"an area's size inside Charisma", {left + 3, charisma + 2, left + 3 + ScoreAreaWidth, charisma + 14}, false},
        {"over the buttons below", {0, 320, 640, 360}, true},
        {"just right of the strip", {left + ScoreAreaWidth, 0, 640, 480}, true},
        {"in the gap below Strength", {left - 5, strength + ScoreAreaHeight, left + 40, ScoreAreaTops[Dexterity]},
         true},
        {"over the last pixel column", {left + ScoreAreaWidth - 1, strength, left + ScoreAreaWidth, strength + 1},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The predicate says whether the game shows at a client point, here true wherever the
        // cover does not reach.
        EXPECT_EQ(StripShowsGame([&](std::int32_t x, std::int32_t y) { return !c.cover.Contains(x, y); }),
                  c.showsGame);
    }
}

}  // namespace
