/*
 * Tests how the template maker finds the game's layout. ChangedBoxes joins changed pixels into
 * boxes, and AreasFromBoxes picks six score areas and at most one total from those boxes into a
 * ScreenLayout. ParseTemplateMakerArgs reads the layout command's three button points, and
 * LayoutTeaching takes the same points as three clicks in turn. Every case shares the 200 by 160
 * grid that Mask, Client and Column are built on.
 */
#include "tools/template_maker/layout_finder.h"

#include <gtest/gtest.h>

#include "tools/template_maker/template_maker.h"

namespace {

// Width and Height size both the mask and the client, so every box and mark in these tests lies
// inside 200 by 160.
constexpr std::int32_t Width = 200;
constexpr std::int32_t Height = 160;

// One byte per pixel, row by row, set to 1 where a Reroll changed it: the form ChangedBoxes reads.
struct Mask {
    std::vector<std::uint8_t> changed = std::vector<std::uint8_t>(Width * Height, 0);
    // Index y * Width + x, so (150, 5) is entry 1,150; callers keep x below Width and y below
    // Height.
    void Mark(std::int32_t x, std::int32_t y) { changed[static_cast<std::size_t>(y * Width + x)] = 1; }
    // Right and bottom are exclusive: {10, 10, 15, 19} marks 5 columns by 9 rows.
    void Fill(const LayoutRect& rect) {
        for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
            for (std::int32_t x = rect.left; x < rect.right; ++x) Mark(x, y);
        }
    }
};

// Only the client size is set, so AreasFromBoxes has areas and total left to fill.
ScreenLayout Client() {
    ScreenLayout layout;
    layout.clientWidth = Width;
    layout.clientHeight = Height;
    return layout;
}

// Six fields in a column from (20, 10), 20 rows apart.
std::vector<LayoutRect> Column(std::int32_t width = 12, std::int32_t height = 9) {
    std::vector<LayoutRect> boxes;
    for (std::int32_t area = 0; area < LayoutAreaCount; ++area) {
        // Box tops fall at 10 + area * 20, so with the default height area 2 covers rows 50 to 58.
        boxes.push_back({20, 10 + area * 20, 20 + width, 10 + area * 20 + height});
    }
    return boxes;
}

TEST(LayoutFinder, ChangedPixelsJoinIntoOneBoxPerScoreAndNoFurther) {
    Mask mask;
    // Two digits LayoutJoinGap apart make one score; a field one more pixel away is another.
    mask.Fill({10, 10, 15, 19});
    mask.Fill({15 + LayoutJoinGap - 1, 10, 24 + LayoutJoinGap, 19});
    mask.Fill({10, 19 + LayoutJoinGap + 1, 15, 30 + LayoutJoinGap});
    // A lone pixel far from the rest still makes its own 1 by 1 box, and it comes first because it
    // lies highest.
    mask.Mark(150, 5);
    const std::vector<LayoutRect> boxes = ChangedBoxes(mask.changed, Width, Height);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], (LayoutRect{150, 5, 151, 6})) << "top to bottom";
    EXPECT_EQ(boxes[1], (LayoutRect{10, 10, 24 + LayoutJoinGap, 19}));
    EXPECT_EQ(boxes[2], (LayoutRect{10, 19 + LayoutJoinGap + 1, 15, 30 + LayoutJoinGap}));

    std::vector<std::uint8_t> changed;
    // Each call compares two frames pixel by pixel and adds to changed, which ends with one entry
    // per pixel: the first call marks pixel 1, the second pixel 2.
    NoteChangedPixels({1, 2, 3}, {1, 5, 3}, changed);
    NoteChangedPixels({1, 2, 3}, {1, 2, 7}, changed);
    EXPECT_EQ(changed, (std::vector<std::uint8_t>{0, 1, 1})) << "the union over rolls";
}

TEST(LayoutFinder, SixInAColumnShareOneSizeAndATotalBesideThemIsToldApart) {
    std::vector<LayoutRect> boxes = Column();
    // A one-digit score seen in one area only, the others two-digit and a row shorter.
    boxes[2] = {20, 50, 26, 58};
    // The box off the column is taken as the total exactly as given, with no margin added.
    boxes.push_back({120, 30, 140, 42});
    ScreenLayout layout = Client();
    std::string error;
    ASSERT_TRUE(AreasFromBoxes(boxes, layout, error)) << error;
    for (std::size_t area = 0; area < layout.areas.size(); ++area) {
        // Each area is the common 12 by 9 box at its own row, grown by LayoutAreaMargin on every
        // side; area 2 gets it too, though its own box was 6 by 8.
        const std::int32_t top = 10 + static_cast<std::int32_t>(area) * 20;
        EXPECT_EQ(layout.areas[area], (LayoutRect{20 - LayoutAreaMargin, top - LayoutAreaMargin,
                                                  32 + LayoutAreaMargin, top + 9 + LayoutAreaMargin}))
            << area;
    }
    ASSERT_TRUE(layout.total.has_value());
    EXPECT_EQ(*layout.total, (LayoutRect{120, 30, 140, 42}));

    // Six alone: no total, and a layout of before loses its own.
    ASSERT_TRUE(AreasFromBoxes(Column(), layout, error)) << error;
    EXPECT_FALSE(layout.total.has_value());
}

TEST(LayoutFinder, WhatIsNotSixScoresAndAtMostOneTotalIsRefused) {
    struct Case {
        const char* what;
        std::vector<LayoutRect> boxes;
        const char* said;
    };
    std::vector<LayoutRect> five = Column();
    five.pop_back();
    std::vector<LayoutRect> eight = Column();
    eight.push_back({120, 10, 130, 20});
    eight.push_back({120, 40, 130, 50});
    std::vector<LayoutRect> seven = Column();
    seven.push_back({20, 130, 32, 139});  // a seventh under the six: which is the total?
    std::vector<LayoutRect> scattered = Column();
    // Moving area 3 to x 100 leaves only five boxes at x 20.
    scattered[3] = {100, 70, 112, 79};
    std::vector<LayoutRect> twoColumns = Column();
    // Seven boxes, five at x 20 and two at x 100, so neither column holds six.
    twoColumns[4] = {100, 90, 112, 99};
    twoColumns.push_back({100, 20, 112, 29});
    const Case cases[] = {
        {"five", five, "A Reroll changed 5 areas"},
        {"eight", eight, "A Reroll changed 8 areas"},
        {"seven in one column", seven, "more than one of them could be the total"},
        {"six not in a column", scattered, "no six of them lie in one column"},
        {"seven, two off the column", twoColumns, "no six of them lie in one column"},
    };
    for (const Case& c : cases) {
        ScreenLayout layout = Client();
        std::string error;
        // Each refusal must also explain itself; the check looks for the cause as a substring of
        // error.
        EXPECT_FALSE(AreasFromBoxes(c.boxes, layout, error)) << c.what;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
    }
}

TEST(LayoutFinder, TheCommandTakesEachButtonOnceAsClientPixels) {
    TemplateMakerOptions options;
    std::string error;
    // Options come in any order, and a point may carry spaces around its numbers and comma, as in
    // " 5 , 6".
    ASSERT_TRUE(ParseTemplateMakerArgs(
        {"layout", "--store", "3,4", "--reroll", "598,485", "--recall", " 5 , 6", "--file", "T.DAT"}, options, error))
        << error;
    EXPECT_EQ(options.command, TemplateMakerCommand::Layout);
    EXPECT_EQ(options.rerollPoint, (LayoutPoint{598, 485}));
    EXPECT_EQ(options.storePoint, (LayoutPoint{3, 4}));
    EXPECT_EQ(options.recallPoint, (LayoutPoint{5, 6}));
    EXPECT_EQ(options.file, "T.DAT");
    // In turn: recall missing, one number, a negative number, reroll given twice, and a button
    // point on the collect command.
    const std::vector<std::vector<std::string>> refused = {
        {"layout", "--reroll", "1,2", "--store", "3,4"},
        {"layout", "--reroll", "1,2", "--store", "3,4", "--recall", "5"},
        {"layout", "--reroll", "1,2", "--store", "3,4", "--recall", "-5,6"},
        {"layout", "--reroll", "1,2", "--reroll", "1,2", "--store", "3,4", "--recall", "5,6"},
        {"collect", "--reroll", "1,2"},
    };
    for (const auto& args : refused) {
        TemplateMakerOptions refusedOptions;
        EXPECT_FALSE(ParseTemplateMakerArgs(args, refusedOptions, error)) << args.back();
    }
}

// The window's teaching: Reroll, Store, Recall in turn, clicks off the
// client passed over and the prompt moving on only with a click taken.
TEST(LayoutTeaching, TakesTheThreeButtonsInTurnAndPassesOverClicksOffTheClient) {
    // The client size bounds the clicks taken: x from 0 to 799 and y from 0 to 599, so -1, 800 and
    // 600 are passed over.
    LayoutTeaching teaching(800, 600);
    EXPECT_NE(teaching.Prompt().find("(1 of 3): click the game's Reroll button"), std::string::npos)
        << teaching.Prompt();
    EXPECT_NE(teaching.Prompt().find("Esc or Stop ends it"), std::string::npos);
    struct Click {
        LayoutPoint at;
        bool taken;
        const char* promptAfter;
    };
    const Click clicks[] = {
        {{-1, 10}, false, "click the game's Reroll"},
        {{800, 10}, false, "click the game's Reroll"},
        {{10, 600}, false, "click the game's Reroll"},
        {{598, 485}, true, "(2 of 3): click the game's Store button once. Got Reroll at 598,485."},
        {{0, 0}, true, "(3 of 3): click the game's Recall button once. Got Store at 0,0."},
        {{799, 599}, true, "Got Reroll, Store and Recall."},
        {{100, 100}, false, "Got Reroll, Store and Recall."},
    };
    for (const Click& click : clicks) {
        EXPECT_EQ(teaching.TakeClick(click.at), click.taken) << click.at.x << "," << click.at.y;
        EXPECT_NE(teaching.Prompt().find(click.promptAfter), std::string::npos) << teaching.Prompt();
    }
    ASSERT_TRUE(teaching.Done());
    // The layout holds the client size alongside the three points taken.
    const ScreenLayout points = teaching.Points();
    EXPECT_EQ(points.clientWidth, 800);
    EXPECT_EQ(points.clientHeight, 600);
    EXPECT_EQ(points.reroll, (LayoutPoint{598, 485}));
    EXPECT_EQ(points.store, (LayoutPoint{0, 0}));
    EXPECT_EQ(points.recall, (LayoutPoint{799, 599}));
}

}  // namespace
