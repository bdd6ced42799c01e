#include "tools/standin/standin_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A screen whose every pixel differs from every other: what a client pixel
// shows names the screen pixel it came from.
std::vector<std::uint32_t> NumberedScreen() {
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(ScreenWidth) * ScreenHeight);
    for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<std::uint32_t>(i) + 1;
    return screen;
}

std::vector<std::uint32_t> Scaled(const std::vector<std::uint32_t>& screen, const StandinScreenPlace& placement,
                                  bool smooth, int clientWidth, int clientHeight) {
    std::vector<std::uint32_t> client(static_cast<std::size_t>(clientWidth) * static_cast<std::size_t>(clientHeight),
                                      0xDEADBEEFu);
    const ScreenScaler scaler(placement, smooth, clientWidth, clientHeight);
    scaler.DrawBorders(client.data());
    scaler.DrawScreen(screen.data(), client.data());
    return client;
}

TEST(ScreenPixelAt, TakesAClientPointBackToTheScreenPixelAsAWrapperDoes) {
    struct Case {
        StandinScreenPlace placement;
        int x, y;
        bool onScreen;
        int screenX, screenY;
    };
    const Case cases[] = {
        {{0, 0, 640, 480}, 0, 0, true, 0, 0},
        {{0, 0, 640, 480}, 639, 479, true, 639, 479},
        {{0, 0, 640, 480}, 640, 0, false, 0, 0},
        {{0, 0, 640, 480}, -1, 5, false, 0, 0},
        {{0, 0, 1280, 960}, 1, 1, true, 0, 0},
        {{0, 0, 1280, 960}, 2, 3, true, 1, 1},
        {{0, 0, 1280, 960}, 1279, 959, true, 639, 479},
        {{0, 0, 1280, 960}, 1280, 959, false, 0, 0},
        {{0, 0, 960, 720}, 3, 2, true, 2, 1},
        {{0, 0, 960, 720}, 959, 719, true, 639, 479},
        {{0, 0, 853, 640}, 852, 639, true, 639, 479},
        // Boxed: the borders show no pixel.
        {{320, 240, 640, 480}, 319, 300, false, 0, 0},
        {{320, 240, 640, 480}, 400, 239, false, 0, 0},
        {{320, 240, 640, 480}, 320, 240, true, 0, 0},
        {{320, 240, 640, 480}, 959, 719, true, 639, 479},
        {{320, 240, 640, 480}, 960, 719, false, 0, 0},
        {{160, 120, 960, 720}, 160 + 622, 120 + 496, true, 414, 330},
        // Stretched, each way by its own factor.
        {{0, 0, 800, 480}, 799, 0, true, 639, 0},
        {{0, 0, 800, 480}, 5, 7, true, 4, 7},
        {{0, 0, 320, 960}, 1, 3, true, 2, 1},
        // A client made smaller than the screen after the window opened.
        {{-10, -20, 640, 480}, 0, 0, true, 10, 20},
    };
    for (const Case& c : cases) {
        int screenX = -1, screenY = -1;
        const std::string where = std::to_string(c.x) + "," + std::to_string(c.y) + " on " +
                                  std::to_string(c.placement.width) + "x" + std::to_string(c.placement.height) +
                                  "+" + std::to_string(c.placement.left) + "+" + std::to_string(c.placement.top);
        ASSERT_EQ(ScreenPixelAt(c.placement, c.x, c.y, screenX, screenY), c.onScreen) << where;
        if (!c.onScreen) continue;
        EXPECT_EQ(screenX, c.screenX) << where;
        EXPECT_EQ(screenY, c.screenY) << where;
    }
}

// A part of the screen (a score field, the popup's strip) is shown by the
// client pixels ClientRectOf gives: each of them is taken back into the part,
// and the pixels just outside are not.
TEST(ClientRectOf, CoversExactlyTheClientPixelsThatShowAPartOfTheScreen) {
    const StandinScreenPlace placements[] = {{0, 0, 640, 480},   {0, 0, 960, 720},  {0, 0, 853, 640},
                                          {80, 60, 640, 480}, {0, 0, 1000, 500}, {17, 9, 1600, 1200}};
    const Rect parts[] = {{372, 107, 444, 125}, {0, 0, 640, 480}, {1, 1, 2, 2}, {639, 479, 640, 480}};
    for (const StandinScreenPlace& placement : placements) {
        for (const Rect& part : parts) {
            const Rect shown = ClientRectOf(placement, part);
            const std::string where = std::to_string(part.left) + "," + std::to_string(part.top) + " on " +
                                      std::to_string(placement.width) + "x" + std::to_string(placement.height);
            ASSERT_LT(shown.left, shown.right) << where;
            ASSERT_LT(shown.top, shown.bottom) << where;
            const auto inPart = [&](int x, int y) {
                int screenX = 0, screenY = 0;
                return ScreenPixelAt(placement, x, y, screenX, screenY) && part.Contains(screenX, screenY);
            };
            EXPECT_TRUE(inPart(shown.left, shown.top)) << where;
            EXPECT_TRUE(inPart(shown.right - 1, shown.bottom - 1)) << where;
            EXPECT_FALSE(inPart(shown.left - 1, shown.top)) << where;
            EXPECT_FALSE(inPart(shown.left, shown.top - 1)) << where;
            EXPECT_FALSE(inPart(shown.right, shown.bottom - 1)) << where;
            EXPECT_FALSE(inPart(shown.right - 1, shown.bottom)) << where;
        }
    }
    // Shown as it is, a part is where it always was.
    const Rect field{372, 107, 444, 125};
    const Rect same = ClientRectOf({0, 0, 640, 480}, field);
    EXPECT_EQ(same.left, field.left);
    EXPECT_EQ(same.top, field.top);
    EXPECT_EQ(same.right, field.right);
    EXPECT_EQ(same.bottom, field.bottom);
}

// Sharp, every client pixel shows the very screen pixel a click there lands on,
// and every border pixel is black.
TEST(ScreenScaler, SharpShowsAtEachClientPixelTheScreenPixelClickedThere) {
    struct Case {
        StandinScreenPlace placement;
        int clientWidth, clientHeight;
    };
    const Case cases[] = {
        {{0, 0, 1280, 960}, 1280, 960},    {{0, 0, 960, 720}, 960, 720},     {{0, 0, 853, 640}, 853, 640},
        {{320, 240, 640, 480}, 1280, 960}, {{64, 48, 1600, 1200}, 1728, 1296}, {{0, 0, 1000, 500}, 1000, 500},
        {{0, 0, 320, 240}, 320, 240},      {{-10, -20, 640, 480}, 600, 400},
    };
    const std::vector<std::uint32_t> screen = NumberedScreen();
    for (const Case& c : cases) {
        const std::vector<std::uint32_t> client = Scaled(screen, c.placement, false, c.clientWidth, c.clientHeight);
        int wrong = 0;
        for (int y = 0; y < c.clientHeight; ++y) {
            for (int x = 0; x < c.clientWidth; ++x) {
                int screenX = 0, screenY = 0;
                const std::uint32_t expected = ScreenPixelAt(c.placement, x, y, screenX, screenY)
                                                   ? screen[static_cast<std::size_t>(screenY * ScreenWidth + screenX)]
                                                   : BorderColor;
                if (client[static_cast<std::size_t>(y * c.clientWidth + x)] != expected && ++wrong <= 3) {
                    ADD_FAILURE() << "client " << x << "," << y << " of " << c.clientWidth << "x" << c.clientHeight;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Smoothed, each byte lies between those of the screen pixels around the
// point; a flat area stays exactly its colour, and an edge blends.
TEST(ScreenScaler, SmoothBlendsOnlyAcrossEdgesAndKeepsFlatAreasExact) {
    const std::uint32_t left = 0x00204060u, right = 0x00E0C0A0u;
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(ScreenWidth) * ScreenHeight);
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) screen[static_cast<std::size_t>(y * ScreenWidth + x)] = x < 320 ? left : right;
    }
    const StandinScreenPlace placement{40, 30, 960, 720};
    const int clientWidth = 1040, clientHeight = 780;
    const std::vector<std::uint32_t> client = Scaled(screen, placement, true, clientWidth, clientHeight);
    const auto at = [&](int x, int y) { return client[static_cast<std::size_t>(y * clientWidth + x)]; };

    // The screen's own edges take nothing from the borders.
    EXPECT_EQ(at(40, 30), left);
    EXPECT_EQ(at(40 + 959, 30 + 719), right);
    EXPECT_EQ(at(39, 30), BorderColor);
    EXPECT_EQ(at(40 + 960, 400), BorderColor);
    for (int y : {30, 400, 749}) {
        EXPECT_EQ(at(40 + 400, y), left);
        EXPECT_EQ(at(40 + 560, y), right);
        // Across the edge at screen column 320 (client 480): rising from one colour to the other.
        int blended = 0;
        std::uint32_t previous = left;
        for (int x = 40 + 470; x < 40 + 490; ++x) {
            const std::uint32_t pixel = at(x, y);
            for (int shift : {0, 8, 16}) {
                const auto byte = [shift](std::uint32_t value) { return (value >> shift) & 0xFFu; };
                EXPECT_GE(byte(pixel), byte(previous)) << x << "," << y;
                EXPECT_LE(byte(pixel), byte(right)) << x << "," << y;
            }
            if (pixel != left && pixel != right) ++blended;
            previous = pixel;
        }
        EXPECT_GE(blended, 1) << "no blend across the edge on row " << y;
    }
}

// The borders are black and the screen never is, so one is told from the other.
TEST(ScreenScaler, ThePaintedScreenHoldsNoBlackPixelSharpOrSmoothed) {
    Canvas canvas;
    StandinRoll roll;
    roll.scores = {18, 3, 10, 12, 15, 9};
    ScreenButtons buttons;
    buttons.store = {181, 295, 265, 323};
    buttons.recall = {278, 295, 362, 323};
    buttons.reroll = {373, 295, 457, 323};
    buttons.pressed = 2;
    PaintScreen(canvas, roll, buttons);
    for (const bool smooth : {false, true}) {
        const StandinScreenPlace placement{100, 60, 960, 720};
        const std::vector<std::uint32_t> client = Scaled(canvas.pixels, placement, smooth, 1160, 840);
        int black = 0;
        for (int y = placement.top; y < placement.top + placement.height; ++y) {
            for (int x = placement.left; x < placement.left + placement.width; ++x) {
                if ((client[static_cast<std::size_t>(y * 1160 + x)] & 0xFFFFFFu) == BorderColor) ++black;
            }
        }
        EXPECT_EQ(black, 0) << (smooth ? "smoothed" : "sharp");
    }
}

}  // namespace
