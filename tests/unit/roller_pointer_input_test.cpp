#include "roller/pointer_input.h"

#include <gtest/gtest.h>

#include "roller/game_screen.h"

namespace {

TEST(AbsolutePointerPosition, ScalesProductFirstAndTruncatesTowardZero) {
    struct Case { ScreenPoint screen, absolute; };
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {{1024, 768}, {65535, 65535}},
        {{1, 1}, {63, 85}},            // 63.99 and 85.33, fraction dropped
        {{-1, -1}, {-63, -85}},        // toward zero, not -64 and -86
        {{130, 132}, {8319, 11263}},
        {{32768, -32768}, {2097120, -2796160}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbsolutePointerPosition(c.screen), c.absolute) << c.screen.x << "," << c.screen.y;
    }
}

TEST(GameButtonClickSteps, MovePressReleaseAtOnePositionThenTheWaits) {
    struct Case { std::int32_t buttonX; ScreenPoint origin; ScreenPoint at; };
    const Case cases[] = {
        // Origin (0, 0): the offsets themselves, scaled: x*65535/1024, 331*65535/768.
        {StoreButtonX, {0, 0}, {14271, 28244}},
        {RecallButtonX, {0, 0}, {20479, 28244}},
        {RerollButtonX, {0, 0}, {26559, 28244}},
        // A window partly off the desktop: (-500+223)*65535/1024 = -17727.4 -> -17727.
        {StoreButtonX, {-500, -400}, {-17727, -5887}},
    };
    for (const Case& c : cases) {
        const std::vector<PointerStep> expected = {
            {PointerMoveFlags, c.at.x, c.at.y, 15},
            {PointerPressFlags, c.at.x, c.at.y, 15},
            {PointerReleaseFlags, c.at.x, c.at.y, 15},
            {0, 0, 0, 35},
        };
        EXPECT_EQ(GameButtonClickSteps(c.origin, c.buttonX), expected) << "button x " << c.buttonX;
    }
}

TEST(StopButtonPointSteps, OneMoveOnlyOverTheStopButton) {
    // The main window at (20, 50) puts the stop point at the screen point (130, 132).
    const std::vector<PointerStep> expected = {{0x8001, 8319, 11263, 25}};
    EXPECT_EQ(StopButtonPointSteps({20, 50}), expected);
}

}  // namespace
