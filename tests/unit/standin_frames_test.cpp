#include "tools/standin/standin_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

StandinRoll Roll(std::int32_t a, std::int32_t b, int percentile = 0) {
    return {{a, a, a, b, b, b}, percentile};
}

// The screen after each tick 1..6, for Rerolls made during the given frames 0..5.
std::vector<StandinRoll> Screens(FrameDrawing drawing, const std::vector<std::pair<std::int64_t, StandinRoll>>& clicks) {
    FrameRedraw redraw(drawing);
    StandinRoll displayed = Roll(10, 10);
    std::vector<StandinRoll> screens;
    std::size_t next = 0;
    for (std::int64_t tick = 0; tick <= 5; ++tick) {
        while (next < clicks.size() && clicks[next].first == tick) redraw.Schedule(clicks[next++].second, tick, true);
        redraw.DrawDue(tick + 1, displayed);
        screens.push_back(displayed);
    }
    return screens;
}

TEST(FrameRedraw, DrawsOnTheNextFrameLateFramesLaterAndInTwoParts) {
    const StandinRoll ten = Roll(10, 10);
    const StandinRoll high = Roll(18, 5, 42);
    const StandinRoll low = Roll(5, 18);
    // Clicked during frame 0: drawn at tick 1, late ones later.
    EXPECT_EQ(Screens({0, 0}, {{0, high}}), (std::vector<StandinRoll>{high, high, high, high, high, high}));
    EXPECT_EQ(Screens({2, 0}, {{0, high}}), (std::vector<StandinRoll>{ten, ten, high, high, high, high}));
    // The top three (and the strength's percentile) a frame before the bottom three.
    const StandinRoll half = {{18, 18, 18, 10, 10, 10}, 42};
    EXPECT_EQ(Screens({0, 3}, {{0, high}}), (std::vector<StandinRoll>{half, high, high, high, high, high}));
    // Two rolls in a row drawn in parts: the trap's 108 shows between them.
    const StandinRoll mixed = {{18, 18, 18, 18, 18, 18}, 42};
    EXPECT_EQ(Screens({0, 3}, {{0, low}, {2, high}}),
              (std::vector<StandinRoll>{Roll(5, 10), low, mixed, high, high, high}));
    // Strength and Dexterity a frame before the other four.
    const StandinRoll firstTwo = {{18, 18, 10, 10, 10, 10}, 42};
    EXPECT_EQ(Screens({0, 2}, {{0, high}}), (std::vector<StandinRoll>{firstTwo, high, high, high, high, high}));
}

TEST(FrameRedraw, OnlyEveryLateEveryThRerollIsLateAndNoRollOvertakesALateOne) {
    const StandinRoll ten = Roll(10, 10);
    const StandinRoll a = Roll(4, 4);
    const StandinRoll b = Roll(6, 6);
    const StandinRoll c = Roll(8, 8);
    // The second reroll is three frames late; the third, clicked a frame
    // later, is due before it but waits for it.
    EXPECT_EQ(Screens({3, 0, 2}, {{0, a}, {1, b}, {2, c}}), (std::vector<StandinRoll>{a, a, a, a, c, c}));
    EXPECT_EQ(Screens({3, 0, 2}, {{0, a}, {1, b}}), (std::vector<StandinRoll>{a, a, a, a, b, b}));
    // A Recall counts no reroll and is never late.
    FrameRedraw redraw({3, 0, 1});
    StandinRoll displayed = ten;
    redraw.Schedule(b, 0, false);
    EXPECT_TRUE(redraw.DrawDue(1, displayed));
    EXPECT_EQ(displayed, b);
}

// A game that composes its whole frame each tick paints with nothing new, and
// still draws its parts a frame apart.
TEST(FrameRedraw, AWholeFrameEachTickPaintsEveryTick) {
    const StandinRoll high = Roll(18, 5);
    FrameDrawing drawing{0, 2};
    FrameRedraw plain(drawing);
    drawing.wholeFrameEachTick = true;
    FrameRedraw whole(drawing);
    StandinRoll displayed = Roll(10, 10);
    EXPECT_FALSE(plain.DrawDue(1, displayed));
    EXPECT_TRUE(whole.DrawDue(1, displayed));
    whole.Schedule(high, 1, true);
    EXPECT_TRUE(whole.DrawDue(2, displayed));
    EXPECT_EQ(displayed, (StandinRoll{{18, 18, 10, 10, 10, 10}, 0}));
    EXPECT_TRUE(whole.DrawDue(3, displayed));
    EXPECT_EQ(displayed, high);
    EXPECT_TRUE(whole.DrawDue(4, displayed));
    EXPECT_EQ(displayed, high);
}

}  // namespace
