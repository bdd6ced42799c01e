#include "roller/pointer_input.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "roller/game_screen.h"

namespace {

// Desktops a player may have: primary size, then the virtual screen around all monitors.
constexpr DesktopMetrics Sxga = {1280, 1024, 0, 0, 1280, 1024};
constexpr DesktopMetrics FullHd = {1920, 1080, 0, 0, 1920, 1080};
constexpr DesktopMetrics Qhd = {2560, 1440, 0, 0, 2560, 1440};
constexpr DesktopMetrics SecondOnTheRight = {1920, 1080, 0, 0, 3840, 1080};
constexpr DesktopMetrics SecondOnTheLeft = {1920, 1080, -1280, 0, 3200, 1080};  // a 1280x1024 at -1280,0
constexpr DesktopMetrics SecondAbove = {1920, 1080, 0, -1200, 1920, 2280};      // a 1920x1200 at 0,-1200

TEST(AbsolutePointerPosition, OnTheClassicDesktopGivesTheFixedFormulaBitForBit) {
    struct Case { ScreenPoint screen; AbsolutePointer absolute; };
    const Case cases[] = {
        {{0, 0}, {0, 0, 0}},
        {{1024, 768}, {65535, 65535, 0}},
        {{1, 1}, {63, 85, 0}},            // 63.99 and 85.33, fraction dropped
        {{-1, -1}, {-63, -85, 0}},        // toward zero, not -64 and -86
        {{130, 132}, {8319, 11263, 0}},
        {{32768, -32768}, {2097120, -2796160, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbsolutePointerPosition(c.screen, ClassicDesktop), c.absolute) << c.screen.x << "," << c.screen.y;
    }
    // Every coordinate the 32-bit formula was defined for, in 32-bit arithmetic.
    for (std::int32_t v = -32768; v <= 32768; ++v) {
        const AbsolutePointer got = AbsolutePointerPosition({v, v}, ClassicDesktop);
        ASSERT_EQ(got, (AbsolutePointer{v * 65535 / 1024, v * 65535 / 768, 0})) << v;
    }
}

TEST(AbsolutePointerPosition, ScalesByTheDisplayThePointIsOn) {
    struct Case { const char* desktopName; DesktopMetrics desktop; ScreenPoint screen; AbsolutePointer absolute; };
    const Case cases[] = {
        {"1280x1024", Sxga, {1223, 891}, {62616, 57023, 0}},
        {"1920x1080", FullHd, {1643, 891}, {56080, 54066, 0}},
        {"2560x1440", Qhd, {2559, 1439}, {65509, 65489, 0}},
        // Beyond 32768 the 32-bit product would overflow; 64 bits keep it exact.
        {"1920x1080 far right", FullHd, {40000, 0}, {1365312, 0, 0}},
        // On the primary display of several: the primary mapping, as on one display.
        {"left pair, primary", SecondOnTheLeft, {500, 400}, {17066, 24272, 0}},
        // On another monitor: over the virtual screen, from its corner.
        {"right pair, second", SecondOnTheRight, {2500, 300}, {42666, 18204, PointerVirtualDeskFlag}},
        {"left pair, second", SecondOnTheLeft, {-500, 200}, {15974, 12136, PointerVirtualDeskFlag}},
        {"above pair, second", SecondAbove, {700, -600}, {23892, 17246, PointerVirtualDeskFlag}},
        // Off every monitor: the primary mapping; the system pins the pointer to an edge.
        {"right pair, off", SecondOnTheRight, {5000, 300}, {170664, 18204, 0}},
        // Metrics that did not come back: the classic desktop.
        {"no metrics", DesktopMetrics{}, {130, 132}, {8319, 11263, 0}},
        {"no virtual screen", {1920, 1080, 0, 0, 0, 0}, {-500, 200}, {-17066, 12136, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbsolutePointerPosition(c.screen, c.desktop), c.absolute) << c.desktopName;
    }
}

// The system's side (Wine's update_mouse_coords; Windows maps the same way):
// corner + floor(d * extent / 65536).
TEST(PointerLandingPixel, FloorsOverTheDisplayTheFlagNames) {
    EXPECT_EQ(PointerLandingPixel({14271, 28244, 0}, ClassicDesktop), (ScreenPoint{222, 330}));
    EXPECT_EQ(PointerLandingPixel({65535, 65535, 0}, FullHd), (ScreenPoint{1919, 1079}));
    EXPECT_EQ(PointerLandingPixel({-63, -85, 0}, ClassicDesktop), (ScreenPoint{-1, -1}));
    EXPECT_EQ(PointerLandingPixel({0, 0, PointerVirtualDeskFlag}, SecondOnTheLeft), (ScreenPoint{-1280, 0}));
    EXPECT_EQ(PointerLandingPixel({15974, 12136, PointerVirtualDeskFlag}, SecondOnTheLeft), (ScreenPoint{-501, 199}));
}

// What the player sees: on every desktop, every point of every monitor is hit
// on its own pixel or the one just above or left of it, exactly as the
// classic formula does on 1024x768.
TEST(AbsolutePointerPosition, LandsOnTheTargetOrOnePixelShortOnEveryMonitor) {
    struct Monitor { const char* name; DesktopMetrics desktop; std::int32_t left, top, width, height; };
    const Monitor monitors[] = {
        {"1024x768", ClassicDesktop, 0, 0, 1024, 768},
        {"1280x1024", Sxga, 0, 0, 1280, 1024},
        {"1920x1080", FullHd, 0, 0, 1920, 1080},
        {"2560x1440", Qhd, 0, 0, 2560, 1440},
        {"second on the right", SecondOnTheRight, 1920, 0, 1920, 1080},
        {"second on the left", SecondOnTheLeft, -1280, 0, 1280, 1024},
        {"second above", SecondAbove, 0, -1200, 1920, 1200},
    };
    for (const Monitor& m : monitors) {
        for (std::int32_t y = m.top; y < m.top + m.height; y += 7) {
            for (std::int32_t x = m.left; x < m.left + m.width; x += 3) {
                const ScreenPoint landed = PointerLandingPixel(AbsolutePointerPosition({x, y}, m.desktop), m.desktop);
                ASSERT_TRUE(landed.x == x || landed.x == x - 1) << m.name << ": x " << x << " landed " << landed.x;
                ASSERT_TRUE(landed.y == y || landed.y == y - 1) << m.name << ": y " << y << " landed " << landed.y;
            }
        }
    }
}

// Kestrane declares no DPI awareness: Windows gives it positions in 96-DPI
// pixels. The game's offsets are in the game's own pixels, which are those
// same pixels for an unaware game (GetDpiForWindow 96 at any scaling) and the
// monitor's pixels for a game that scales itself (GetDpiForWindow = its DPI).
TEST(GameDistanceInToolPixels, UnawareGameNeedsNothingAnAwareOneShrinksBy96OverItsDpi) {
    struct Case { int scalePercent; bool gameAware; ScreenPoint store; };
    const Case cases[] = {
        {100, false, {223, 331}}, {125, false, {223, 331}}, {150, false, {223, 331}}, {200, false, {223, 331}},
        {100, true, {223, 331}},  {125, true, {178, 265}},  {150, true, {149, 221}},  {200, true, {112, 166}},
    };
    for (const Case& c : cases) {
        const auto dpi = static_cast<std::uint32_t>(c.gameAware ? 96 * c.scalePercent / 100 : 96);
        EXPECT_EQ(GameDistanceInToolPixels(StoreButtonX, dpi), c.store.x) << c.scalePercent << "% aware " << c.gameAware;
        EXPECT_EQ(GameDistanceInToolPixels(GameButtonY, dpi), c.store.y) << c.scalePercent << "% aware " << c.gameAware;
    }
    EXPECT_EQ(GameDistanceInToolPixels(StoreButtonX, 0), StoreButtonX) << "no answer counts as unscaled";
}

// The whole road under display scaling on a 1920x1080 panel, game at physical
// (600, 300): Windows shows Kestrane the panel and the game window divided by
// the scale, the click plan is made in those pixels, and the system maps the
// absolute position back onto the physical panel. The Store click must land
// on the button the player sees.
TEST(GameButtonClickSteps, LandsOnTheButtonAtEveryDisplayScaling) {
    constexpr DesktopMetrics panel = FullHd;
    constexpr ScreenPoint gamePhysical = {600, 300};
    for (const int scalePercent : {100, 125, 150, 200}) {
        for (const bool gameAware : {false, true}) {
            const DesktopMetrics seen = {panel.primaryWidth * 100 / scalePercent, panel.primaryHeight * 100 / scalePercent,
                                         0, 0, panel.virtualWidth * 100 / scalePercent,
                                         panel.virtualHeight * 100 / scalePercent};
            const ScreenPoint originSeen = {gamePhysical.x * 100 / scalePercent, gamePhysical.y * 100 / scalePercent};
            const auto gameDpi = static_cast<std::uint32_t>(gameAware ? 96 * scalePercent / 100 : 96);
            // An unaware game is stretched by the scale; an aware one draws its offsets as they are.
            const int stretch = gameAware ? 100 : scalePercent;
            const ScreenPoint buttonPhysical = {gamePhysical.x + StoreButtonX * stretch / 100,
                                                gamePhysical.y + GameButtonY * stretch / 100};

            const std::vector<PointerStep> steps = GameButtonClickSteps(originSeen, StoreButtonX, seen, gameDpi);
            ASSERT_EQ(steps.size(), 4u);
            const ScreenPoint landed = PointerLandingPixel({steps[0].dx, steps[0].dy, 0}, panel);
            // A pixel Kestrane sees is up to two physical ones at 200%; one more for rounding.
            const int slack = scalePercent / 100 + 1;
            EXPECT_LE(std::abs(landed.x - buttonPhysical.x), slack) << scalePercent << "% aware " << gameAware;
            EXPECT_LE(std::abs(landed.y - buttonPhysical.y), slack) << scalePercent << "% aware " << gameAware;
        }
    }
}

TEST(GameButtonClickSteps, MovePressReleaseAtOnePositionThenTheWaits) {
    struct Case { std::int32_t buttonX; ScreenPoint origin; DesktopMetrics desktop; PointerStep at; };
    const Case cases[] = {
        // Origin (0, 0): the offsets themselves, scaled: x*65535/1024, 331*65535/768.
        {StoreButtonX, {0, 0}, ClassicDesktop, {0, 14271, 28244, 0}},
        {RecallButtonX, {0, 0}, ClassicDesktop, {0, 20479, 28244, 0}},
        {RerollButtonX, {0, 0}, ClassicDesktop, {0, 26559, 28244, 0}},
        // A window partly off the desktop: (-500+223)*65535/1024 = -17727.4 -> -17727.
        {StoreButtonX, {-500, -400}, ClassicDesktop, {0, -17727, -5887, 0}},
        // Reroll at (808+415, 560+331) on 1280x1024.
        {RerollButtonX, {808, 560}, Sxga, {0, 62616, 57023, 0}},
        // Store at (2277+223, -31+331) on the monitor right of a 1920x1080 primary.
        {StoreButtonX, {2277, -31}, SecondOnTheRight, {PointerVirtualDeskFlag, 42666, 18204, 0}},
    };
    for (const Case& c : cases) {
        const std::uint32_t desk = c.at.flags;
        const std::vector<PointerStep> expected = {
            {PointerMoveFlags | desk, c.at.dx, c.at.dy, 15},
            {PointerPressFlags | desk, c.at.dx, c.at.dy, 15},
            {PointerReleaseFlags | desk, c.at.dx, c.at.dy, 15},
            {0, 0, 0, 35},
        };
        EXPECT_EQ(GameButtonClickSteps(c.origin, c.buttonX, c.desktop, UnscaledDpi), expected)
            << "button x " << c.buttonX << " at " << c.origin.x << "," << c.origin.y;
    }
}

TEST(StopButtonPointSteps, OneMoveOnlyOverTheStopButton) {
    // The main window at (20, 50) puts the stop point at the screen point (130, 132).
    EXPECT_EQ(StopButtonPointSteps({20, 50}, ClassicDesktop), (std::vector<PointerStep>{{0x8001, 8319, 11263, 25}}));
    // At (1600, 40) on 1920x1080: (1710, 122), past where a 1024x768 scaling could reach.
    EXPECT_EQ(StopButtonPointSteps({1600, 40}, FullHd), (std::vector<PointerStep>{{0x8001, 58367, 7403, 25}}));
    // On the monitor left of the primary.
    const std::vector<PointerStep> left = StopButtonPointSteps({-610, 150}, SecondOnTheLeft);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].flags, 0xC001u);
    EXPECT_EQ(PointerLandingPixel({left[0].dx, left[0].dy, PointerVirtualDeskFlag}, SecondOnTheLeft),
              (ScreenPoint{-501, 231}));
}

}  // namespace
