// Finding the 640x480 screen in a client area of another size, and reading and
// clicking through what was found.
#include "roller/screen_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A screen like the stand-in's: a speckled dark backdrop, never black, and
// bright digit strokes with hard edges in every score area.
std::vector<std::uint32_t> PaintScreen() {
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(GameScreenWidth) * GameScreenHeight);
    for (std::int32_t y = 0; y < GameScreenHeight; ++y) {
        for (std::int32_t x = 0; x < GameScreenWidth; ++x) {
            const std::uint32_t speckle = (static_cast<std::uint32_t>(x) * 7919u ^ static_cast<std::uint32_t>(y) * 104729u) % 7u;
            screen[static_cast<std::size_t>(y) * GameScreenWidth + static_cast<std::size_t>(x)] =
                (24u + speckle) << 16 | (26u + speckle) << 8 | (30u + speckle);
        }
    }
    for (std::size_t area = 0; area < ScoreAreaTops.size(); ++area) {
        for (std::int32_t row = 2; row < ScoreAreaHeight - 2; ++row) {
            for (std::int32_t column = 3; column < ScoreAreaWidth - 3; ++column) {
                if ((column + static_cast<std::int32_t>(area)) % 4 < 2 || row == 5) {
                    screen[static_cast<std::size_t>(ScoreAreaTops[area] + row) * GameScreenWidth +
                           static_cast<std::size_t>(ScoreAreaLeft + column)] = 0x0070D0F0u;
                }
            }
        }
    }
    return screen;
}

const std::vector<std::uint32_t>& Screen() {
    static const std::vector<std::uint32_t> screen = PaintScreen();
    return screen;
}

std::uint32_t ScreenAt(std::int32_t x, std::int32_t y) {
    x = std::max(0, std::min(x, GameScreenWidth - 1));
    y = std::max(0, std::min(y, GameScreenHeight - 1));
    return Screen()[static_cast<std::size_t>(y) * GameScreenWidth + static_cast<std::size_t>(x)];
}

// Each channel of four screen pixels weighed as a bilinear filter does.
std::uint32_t Blend(double sx, double sy) {
    const auto x0 = static_cast<std::int32_t>(std::floor(sx));
    const auto y0 = static_cast<std::int32_t>(std::floor(sy));
    const double fx = sx - x0;
    const double fy = sy - y0;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const auto channel = [&](std::int32_t x, std::int32_t y) { return double((ScreenAt(x, y) >> shift) & 0xFFu); };
        const double value = (channel(x0, y0) * (1 - fx) + channel(x0 + 1, y0) * fx) * (1 - fy) +
                             (channel(x0, y0 + 1) * (1 - fx) + channel(x0 + 1, y0 + 1) * fx) * fy;
        out |= static_cast<std::uint32_t>(std::lround(value)) << shift;
    }
    return out;
}

enum class Look { Sharp, Smoothed };

// A client of the given size showing the screen in `shown` as a wrapper draws
// it (each client pixel from its centre), `outside` everywhere else.
std::vector<std::uint32_t> PaintClient(std::int32_t width, std::int32_t height, PixelRect shown, Look look,
                                       std::uint32_t outside = 0) {
    std::vector<std::uint32_t> client(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), outside);
    const double scaleX = double(GameScreenWidth) / (shown.right - shown.left);
    const double scaleY = double(GameScreenHeight) / (shown.bottom - shown.top);
    for (std::int32_t y = std::max(0, shown.top); y < std::min(height, shown.bottom); ++y) {
        for (std::int32_t x = std::max(0, shown.left); x < std::min(width, shown.right); ++x) {
            const double sx = (x - shown.left + 0.5) * scaleX;
            const double sy = (y - shown.top + 0.5) * scaleY;
            client[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                look == Look::Sharp ? ScreenAt(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy))
                                    : Blend(sx - 0.5, sy - 0.5);
        }
    }
    return client;
}

struct Case {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    PixelRect drawn;  // where the screen is drawn
    Look look;
    bool placed;
};

TEST(ScreenPlacement, FindsEveryWayAWindowShowsTheScreenAndRefusesTheRest) {
    const Case cases[] = {
        {"2x filling the client", 1280, 960, {0, 0, 1280, 960}, Look::Sharp, true},
        {"1.5x filling the client", 960, 720, {0, 0, 960, 720}, Look::Sharp, true},
        {"2x smoothed", 1280, 960, {0, 0, 1280, 960}, Look::Smoothed, true},
        {"3x smoothed, boxed", 2000, 1500, {40, 30, 1960, 1470}, Look::Smoothed, true},
        {"stretched, shape not kept", 1200, 700, {0, 0, 1200, 700}, Look::Sharp, true},
        {"shape kept, bars left and right", 1920, 1080, {240, 0, 1680, 1080}, Look::Sharp, true},
        {"shape kept, bars above and below", 1000, 900, {0, 75, 1000, 825}, Look::Sharp, true},
        {"shape kept, the bars rounded the other way", 1001, 900, {1, 75, 1001, 825}, Look::Sharp, true},
        {"3x boxed in a larger client", 2000, 1500, {40, 30, 1960, 1470}, Look::Sharp, true},
        {"1x in the middle of 1280x960", 1280, 960, {320, 240, 960, 720}, Look::Sharp, true},
        {"1x in the middle, odd margins", 1281, 963, {321, 242, 961, 722}, Look::Sharp, true},
        {"4x filling the client", 2560, 1920, {0, 0, 2560, 1920}, Look::Sharp, true},
        {"1x at the top-left of a larger client", 960, 720, {0, 0, 640, 480}, Look::Sharp, false},
        {"1x off the middle", 1280, 960, {300, 240, 940, 720}, Look::Sharp, false},
        {"a client smaller than the screen", 600, 400, {0, 0, 600, 400}, Look::Sharp, false},
        {"more than 4x", 3000, 2250, {0, 0, 3000, 2250}, Look::Sharp, false},
        // Each score area blended at another fraction of a pixel: no one picture reads them all.
        {"1.5x smoothed", 960, 720, {0, 0, 960, 720}, Look::Smoothed, false},
        {"shape kept, smoothed at a fraction", 1000, 900, {0, 75, 1000, 825}, Look::Smoothed, false},
        {"nothing shown", 1280, 960, {0, 0, 0, 0}, Look::Sharp, false},
        {"the screen cut by the client's edge", 1280, 960, {700, 500, 1340, 980}, Look::Sharp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> pixels = PaintClient(c.width, c.height, c.drawn, c.look);
        const auto placement = FindScreenPlacement({c.width, c.height, pixels.data()});
        ASSERT_EQ(placement.has_value(), c.placed);
        if (!placement) continue;
        EXPECT_EQ(placement->shown, c.drawn);
        EXPECT_EQ(placement->clientWidth, c.width);
        EXPECT_EQ(placement->clientHeight, c.height);
        EXPECT_EQ(placement->sharp, c.look == Look::Sharp);
    }
}

TEST(ScreenPlacement, AScreenWhoseOwnEdgeHasTheBordersColourIsStillPlacedAtAWholeMultiple) {
    // A 2x screen whose last column is black, as the bars around it.
    std::vector<std::uint32_t> pixels = PaintClient(1400, 960, {60, 0, 1340, 960}, Look::Sharp);
    for (std::int32_t y = 0; y < 960; ++y) pixels[static_cast<std::size_t>(y) * 1400 + 1339] = 0;
    const auto placement = FindScreenPlacement({1400, 960, pixels.data()});
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->shown, (PixelRect{60, 0, 1340, 960}));
}

TEST(ScreenPlacement, AClientOfTheScreensOwnSizeIsPixelForPixelWithoutALook) {
    // No pixels at all: a read would crash.
    const auto placement = FindScreenPlacement({GameScreenWidth, GameScreenHeight, nullptr});
    ASSERT_TRUE(placement);
    EXPECT_TRUE(placement->PixelForPixel());
    // Points off the screen too: an area read partly above the client.
    for (const std::int32_t p : {-7, -6, -1, 0, 1, 381, 639, 640, 700}) EXPECT_EQ(ClientColumnOf(*placement, p), p);
    for (const std::int32_t p : {-6, -1, 0, 110, 479, 480, 490}) EXPECT_EQ(ClientRowOf(*placement, p), p);
    for (const ScreenPoint frame : {ScreenPoint{0, 0}, ScreenPoint{3, 26}, ScreenPoint{8, 31}}) {
        EXPECT_EQ(ButtonOffsetThrough(*placement, {RerollButtonX, GameButtonY}, frame),
                  (ScreenPoint{RerollButtonX, GameButtonY}));
    }
}

TEST(ScreenPlacement, PointsMapToTheCentreOfTheirFootprint) {
    ScreenPlacement twice;
    twice.clientWidth = 1400;
    twice.clientHeight = 960;
    twice.shown = {60, 0, 1340, 960};
    EXPECT_EQ(ClientColumnOf(twice, 0), 61);
    EXPECT_EQ(ClientColumnOf(twice, 639), 1339);
    EXPECT_EQ(ClientRowOf(twice, 110), 221);
    ScreenPlacement oneAndHalf;
    oneAndHalf.clientWidth = 960;
    oneAndHalf.clientHeight = 720;
    oneAndHalf.shown = {0, 0, 960, 720};
    // Footprints 0-1.5, 1.5-3, 3-4.5: centres at 0.75, 2.25, 3.75.
    EXPECT_EQ(ClientColumnOf(oneAndHalf, 0), 0);
    EXPECT_EQ(ClientColumnOf(oneAndHalf, 1), 2);
    EXPECT_EQ(ClientColumnOf(oneAndHalf, 2), 3);
    // The stand-in's Reroll behind a frame of 3 and 26 pixels: screen pixel
    // (412, 305), shown at client (825, 611), is clicked from the outer corner
    // at that plus the frame.
    EXPECT_EQ(ButtonOffsetThrough(twice, {RerollButtonX, GameButtonY}, {3, 26}), (ScreenPoint{3 + 60 + 825, 26 + 611}));
}

TEST(ScreenPlacement, ASharpScreenAtAnyScaleReadsThePixelForPixelBlocks) {
    const std::vector<std::uint32_t>& screen = Screen();
    const CopiedPixels own{screen.data(), GameScreenWidth, 0, 0};
    const struct {
        std::int32_t width;
        std::int32_t height;
        PixelRect shown;
    } sharpCases[] = {{1280, 960, {0, 0, 1280, 960}},
                      {960, 720, {0, 0, 960, 720}},
                      {1200, 700, {0, 0, 1200, 700}},
                      {1000, 900, {0, 75, 1000, 825}},
                      {2000, 1500, {40, 30, 1960, 1470}},
                      {1281, 963, {321, 242, 961, 722}}};
    for (const auto& c : sharpCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::vector<std::uint32_t> pixels = PaintClient(c.width, c.height, c.shown, Look::Sharp);
        const auto placement = FindScreenPlacement({c.width, c.height, pixels.data()});
        ASSERT_TRUE(placement);
        // A copy of just the sampled rectangle, as the reader takes it.
        const PixelRect rect = SampledStripRect(*placement, ScoreAreaTops);
        std::vector<std::uint32_t> copied;
        for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
            for (std::int32_t x = rect.left; x < rect.right; ++x) {
                copied.push_back(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) +
                                        static_cast<std::size_t>(x)]);
            }
        }
        const CopiedPixels copy{copied.data(), rect.right - rect.left, rect.left, rect.top};
        for (const std::int32_t top : ScoreAreaTops) {
            EXPECT_EQ(SampledBlockFromCopy(copy, *placement, top), SampledBlockFromCopy(own, ScreenPlacement{}, top));
        }
    }
}

}  // namespace

namespace {

TEST(LayoutPlacementTest, ATaughtLayoutPlacesOnlyAClientOfItsOwnSize) {
    ScreenLayout layout;
    layout.clientWidth = 800;
    layout.clientHeight = 600;
    const std::optional<ScreenPlacement> placed = LayoutPlacement(layout, 800, 600);
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->shown, (PixelRect{0, 0, 800, 600}));
    EXPECT_TRUE(placed->sharp);
    EXPECT_FALSE(LayoutPlacement(layout, 800, 599).has_value());
    EXPECT_FALSE(LayoutPlacement(layout, 640, 480).has_value()) << "the 640x480 screen is not looked for";
}

TEST(LayoutPlacementTest, ADigitDrawnTwiceAsLargeSamplesToItsOwnPicture) {
    // A 25x12 picture of distinct colours, drawn at twice its size at (7, 3) of a copy starting at (5, 1).
    const auto colour = [](std::int32_t column, std::int32_t row) {
        return static_cast<std::uint32_t>(0x00102030 + column * 7 + row * 301);
    };
    constexpr std::int32_t copyLeft = 5, copyTop = 1, copyWidth = 70, copyHeight = 40;
    std::vector<std::uint32_t> pixels(copyWidth * copyHeight, 0x00FFFFFF);
    for (std::int32_t y = 0; y < PixelBlockHeight * 2; ++y) {
        for (std::int32_t x = 0; x < PixelBlockWidth * 2; ++x) {
            // Stored as a copy holds it: B, G, R from the low byte up.
            const std::uint32_t value = colour(x / 2, y / 2);
            const std::uint32_t copied = (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
            pixels[static_cast<std::size_t>((3 - copyTop + y) * copyWidth + (7 - copyLeft + x))] = copied;
        }
    }
    const CopiedPixels copy{pixels.data(), copyWidth, copyLeft, copyTop};
    PixelBlock expected{};
    for (std::int32_t row = 0; row < PixelBlockHeight; ++row) {
        for (std::int32_t column = 0; column < PixelBlockWidth; ++column) StorePixel(expected, column, row, colour(column, row));
    }
    EXPECT_EQ(LayoutBlockFromCopy(copy, {7, 3, 7 + 50, 3 + 24}), expected);
}

}  // namespace
