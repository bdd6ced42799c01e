// The copy side of the score reader: the byte-order turn, which pixels a copy
// can stand for, and the block it builds.
#include "roller/score_strip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ColorValueOfCopiedPixel, TurnsBgrxIntoTheColourValueOfGetPixel) {
    struct Case {
        std::uint32_t copied;  // bytes B, G, R, X from the low one up
        std::uint32_t colour;  // bytes R, G, B, 0 from the low one up
    };
    const Case cases[] = {
        {0x00112233u, 0x00332211u},
        {0xAB112233u, 0x00332211u},  // the unused byte never reaches the colour value
        {0x000000FFu, 0x00FF0000u},  // pure blue
        {0x00FF0000u, 0x000000FFu},  // pure red
        {0x0000FF00u, 0x0000FF00u},  // green stays in the middle
        {0xFFFFFFFFu, 0x00FFFFFFu},  // a white pixel is readable, not CLR_INVALID
    };
    for (const Case& c : cases) EXPECT_EQ(ColorValueOfCopiedPixel(c.copied), c.colour) << std::hex << c.copied;
}

constexpr std::int32_t Left = ScoreAreaLeft;
constexpr std::int32_t Top = 110;

// A 640x480 client area, fully visible, on a desktop that holds it.
ClientView OpenView() {
    ClientView view;
    view.client = {0, 0, 640, 480};
    view.visible = {{0, 0, 640, 480}};
    view.screen = {-300, -60, 724, 708};
    view.bitsPerPixel = 32;
    return view;
}

int ReadableCount(const AreaCopyPlan& plan) {
    int count = 0;
    for (bool readable : plan.readable) count += readable;
    return count;
}

TEST(PlanAreaCopy, TheCopyServesOnlyWhereEachPixelIsKnownReadableOrKnownOutside) {
    struct Case {
        std::string name;
        ClientView view;
        std::int32_t top;
        bool copyServes;
        int readable;
    };
    ClientView shortClient = OpenView();
    shortClient.client.bottom = Top + 5;  // rows 5..11 of the area lie below the client area
    shortClient.visible = {shortClient.client};
    ClientView covered = OpenView();
    covered.visible = {{0, 0, 640, Top + 3}, {0, Top + 3, Left + 10, 480}};  // a window over the rest
    ClientView twoRects = OpenView();
    twoRects.visible = {{0, 0, 640, Top + 3}, {0, Top + 3, 640, 480}};
    ClientView offDesktop = OpenView();
    offDesktop.screen.right = Left + 20;  // the area's last five columns lie beyond the desktop's edge
    ClientView sixteenBits = OpenView();
    sixteenBits.bitsPerPixel = 16;
    ClientView twentyFourBits = OpenView();
    twentyFourBits.bitsPerPixel = 24;
    ClientView gone = OpenView();
    gone.client = {0, 0, 0, 0};  // a minimized window has an empty client area
    gone.visible.clear();

    const Case cases[] = {
        {"all visible", OpenView(), Top, true, 300},
        {"partly below the client area", shortClient, Top, true, 5 * 25},
        {"partly above the client area", OpenView(), -4, true, 8 * 25},
        {"wholly below the client area", OpenView(), 480, true, 0},
        {"empty client area", gone, Top, true, 0},
        {"covered by another window", covered, Top, false, 0},
        {"visible region of two rectangles", twoRects, Top, true, 300},
        {"partly off the desktop", offDesktop, Top, false, 0},
        {"16-bit display", sixteenBits, Top, false, 0},
        {"24-bit display", twentyFourBits, Top, true, 300},
    };
    for (const Case& c : cases) {
        const AreaCopyPlan plan = PlanAreaCopy(c.view, Left, c.top);
        EXPECT_EQ(plan.copyServes, c.copyServes) << c.name;
        EXPECT_EQ(ReadableCount(plan), c.readable) << c.name;
    }
}

TEST(PlanAreaCopy, MarksExactlyThePixelsInsideTheClientArea) {
    ClientView view = OpenView();
    view.client.right = Left + 7;
    view.client.bottom = Top + 2;
    view.visible = {view.client};
    const AreaCopyPlan plan = PlanAreaCopy(view, Left, Top);
    ASSERT_TRUE(plan.copyServes);
    for (int row = 0; row < PixelBlockHeight; ++row) {
        for (int column = 0; column < PixelBlockWidth; ++column) {
            EXPECT_EQ(plan.readable[static_cast<std::size_t>(row * PixelBlockWidth + column)], column < 7 && row < 2)
                << "column " << column << " row " << row;
        }
    }
}

TEST(CopyRectOf, SpansTheServedAreasWithinTheClientAreaAndTheDesktop) {
    constexpr std::int32_t Tops[] = {110, 146, 182, 218, 254, 290};
    constexpr int H = PixelBlockHeight;
    struct Case {
        std::string name;
        ClientView view;
        PixelRect expected;
    };
    ClientView topOff = OpenView();
    topOff.screen.top = Tops[1] + 3;  // the first two areas reach above the desktop
    ClientView bottomOff = OpenView();
    bottomOff.screen.bottom = Tops[4] + 5;  // the last two reach below it
    ClientView shortClient = OpenView();
    shortClient.client.bottom = Tops[5] + 4;
    shortClient.visible = {shortClient.client};
    ClientView allAbove = OpenView();
    allAbove.screen.bottom = Tops[0] + 1;  // every area reaches below the desktop
    ClientView clientAbove = OpenView();
    clientAbove.client.bottom = Tops[0];  // every area lies wholly below the client area
    clientAbove.visible = {clientAbove.client};
    const Case cases[] = {
        {"all six served", OpenView(), {Left, Tops[0], Left + PixelBlockWidth, Tops[5] + H}},
        {"the first two off the desktop's top", topOff, {Left, Tops[2], Left + PixelBlockWidth, Tops[5] + H}},
        {"the last two off the desktop's bottom", bottomOff, {Left, Tops[0], Left + PixelBlockWidth, Tops[3] + H}},
        {"the last area partly below the client", shortClient, {Left, Tops[0], Left + PixelBlockWidth, Tops[5] + 4}},
        {"no area served", allAbove, {}},
        {"served areas without a readable pixel", clientAbove, {}},
    };
    for (const Case& c : cases) {
        std::vector<AreaCopyPlan> plans;
        for (std::int32_t top : Tops) plans.push_back(PlanAreaCopy(c.view, Left, top));
        const PixelRect rect = CopyRectOf(c.view, Left, Tops, plans);
        EXPECT_EQ(rect, c.expected) << c.name;
        // Whatever the rectangle, every pixel a served area takes from the copy lies in it.
        for (std::size_t area = 0; area < plans.size(); ++area) {
            for (std::size_t index = 0; index < PixelsPerBlock; ++index) {
                if (!plans[area].copyServes || !plans[area].readable[index]) continue;
                const auto x = Left + static_cast<std::int32_t>(index % PixelBlockWidth);
                const auto y = Tops[area] + static_cast<std::int32_t>(index / PixelBlockWidth);
                EXPECT_TRUE(rect.Contains(x, y)) << c.name << ": area " << area << " pixel " << index;
            }
        }
    }
}

TEST(BlockFromCopy, PicksTheAreasPixelsFromTheCopyAndFillsTheUnreadableWith255) {
    // A copy 25 wide and 40 high starting at client row 100; every pixel distinct.
    constexpr std::int32_t CopyTop = 100;
    constexpr std::int32_t CopyHeight = 40;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(PixelBlockWidth * CopyHeight));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = 0xEE000000u | static_cast<std::uint32_t>(i) << 8 | static_cast<std::uint32_t>(i & 0xFF);
    }
    pixels[static_cast<std::size_t>((Top - CopyTop) * PixelBlockWidth + 3)] = 0xFFFFFFFFu;
    const CopiedPixels copy{pixels.data(), PixelBlockWidth, Left, CopyTop};

    ClientView view = OpenView();
    view.client.bottom = Top + 11;  // the area's last row lies outside
    view.visible = {view.client};
    const AreaCopyPlan plan = PlanAreaCopy(view, Left, Top);
    ASSERT_TRUE(plan.copyServes);
    const PixelBlock block = BlockFromCopy(copy, Left, Top, plan);

    const auto bytesAt = [&](int column, int row) {
        const std::size_t at = static_cast<std::size_t>(4 * (row * PixelBlockWidth + column));
        return std::vector<int>{block[at], block[at + 1], block[at + 2], block[at + 3]};
    };
    // Copy pixel (2, 10 + 1): index 277 = 0x115, so its bytes are B 0x15, G 0x15, R 0x01, X 0xEE.
    EXPECT_EQ(bytesAt(2, 1), (std::vector<int>{0x01, 0x15, 0x15, 0}));
    EXPECT_EQ(bytesAt(3, 0), (std::vector<int>{255, 255, 255, 0})) << "a copied white pixel";
    // Copy pixel (24, 10 + 10): index 524 = 0x20C.
    EXPECT_EQ(bytesAt(24, 10), (std::vector<int>{0x02, 0x0C, 0x0C, 0}));
    for (int column = 0; column < PixelBlockWidth; ++column) {
        EXPECT_EQ(bytesAt(column, 11), (std::vector<int>{255, 255, 255, 255})) << "column " << column;
    }
}

}  // namespace
