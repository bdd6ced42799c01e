#include "templates/screen_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ScreenLayout SampleLayout() {
    ScreenLayout layout;
    layout.clientWidth = 800;
    layout.clientHeight = 600;
    layout.reroll = {610, 520};
    layout.store = {410, 520};
    layout.recall = {510, 520};
    for (int area = 0; area < LayoutAreaCount; ++area) {
        layout.areas[static_cast<std::size_t>(area)] = {300, 100 + area * 40, 340, 122 + area * 40};
    }
    layout.total = LayoutRect{600, 100, 660, 124};
    return layout;
}

const std::string ValidText = LayoutFileText(SampleLayout());

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(ScreenLayoutFile, TextReadsBackAsTheLayoutItWasWrittenFrom) {
    ScreenLayout read;
    std::string error;
    ASSERT_TRUE(ParseLayoutText(ValidText, read, error)) << error;
    EXPECT_EQ(read, SampleLayout());

    ScreenLayout withoutTotal = SampleLayout();
    withoutTotal.total.reset();
    ASSERT_TRUE(ParseLayoutText(LayoutFileText(withoutTotal), read, error)) << error;
    EXPECT_EQ(read, withoutTotal);
}

TEST(ScreenLayoutFile, PlayersTextWithCapitalsBlankLinesAndCommentsReads) {
    const std::string text =
        "\r\n# mine\r\nCharisma 300 300 40 22\r\nclient 800 600\r\nStore 1 2\r\nrecall 3 4\r\nreroll 5 6\r\n"
        "strength 0 0 40 22\r\ndexterity 0 40 40 22\r\nconstitution 0 80 40 22\r\n"
        "intelligence 0 120 40 22\r\nwisdom 0 160 40 22\r\n";
    ScreenLayout read;
    std::string error;
    ASSERT_TRUE(ParseLayoutText(text, read, error)) << error;
    EXPECT_EQ(read.store, (LayoutPoint{1, 2}));
    EXPECT_EQ(read.areas[5], (LayoutRect{300, 300, 340, 322}));
    EXPECT_FALSE(read.total.has_value());
}

TEST(ScreenLayoutFile, BadTextIsRefusedNamingItsLine) {
    struct Case {
        const char* what;
        std::string text;
        const char* said;
    };
    // The sample's lines: 3 client, 4 reroll, 5 store, 6 recall, 7..12 areas, 13 total.
    const Case cases[] = {
        {"unknown name", Replaced(ValidText, "wisdom", "wits"), "line 11: 'wits' is none of"},
        {"repeated name", ValidText + "store 1 1\n", "line 14: store was already given on line 5"},
        {"missing area", Replaced(ValidText, "charisma 300 300 40 22\n", ""), "the charisma line is missing"},
        {"missing client", Replaced(ValidText, "client 800 600\n", ""), "the client line"},
        {"word for a number", Replaced(ValidText, "recall 510 520", "recall 510 x"), "line 6: recall takes a point"},
        {"too many numbers", Replaced(ValidText, "store 410 520", "store 410 520 7"), "line 5: store takes"},
        {"point off the client", Replaced(ValidText, "reroll 610 520", "reroll 610 600"),
         "line 4: the point lies outside the 800x600 client"},
        {"area past the client", Replaced(ValidText, "strength 300 100 40 22", "strength 780 100 40 22"),
         "line 7: the area is empty or reaches outside"},
        {"empty area", Replaced(ValidText, "wisdom 300 260 40 22", "wisdom 300 260 0 22"), "line 11: the area"},
        {"areas overlapping", Replaced(ValidText, "wisdom 300 260 40 22", "wisdom 300 230 40 22"),
         "line 11: the wisdom area overlaps the intelligence area on line 10"},
        {"overlap named on the later line", Replaced(ValidText, "strength 300 100 40 22", "strength 320 300 40 22"),
         "line 12: the charisma area overlaps the strength area on line 7"},
        {"zero client", Replaced(ValidText, "client 800 600", "client 0 600"), "line 3: the client's width"},
    };
    for (const Case& c : cases) {
        ScreenLayout read = SampleLayout();
        read.clientWidth = 1;
        std::string error;
        EXPECT_FALSE(ParseLayoutText(c.text, read, error)) << c.what;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(read.clientWidth, 1) << c.what << ": a refused text changes nothing";
    }
}

TEST(ScreenLayoutSampling, GridCoversTheAreaAtEachCellsCentre) {
    // Pixel for pixel a 25x12 area samples itself.
    const LayoutRect exact{381, 110, 406, 122};
    for (int column = 0; column < PixelBlockWidth; ++column) EXPECT_EQ(LayoutSampleColumn(exact, column), 381 + column);
    for (int row = 0; row < PixelBlockHeight; ++row) EXPECT_EQ(LayoutSampleRow(exact, row), 110 + row);
    // Twice the size: the second pixel of each pair (the centre rounds down to it).
    const LayoutRect doubled{100, 50, 150, 74};
    EXPECT_EQ(LayoutSampleColumn(doubled, 0), 101);
    EXPECT_EQ(LayoutSampleColumn(doubled, 24), 149);
    EXPECT_EQ(LayoutSampleRow(doubled, 11), 73);
    // An odd size stays inside the area at both ends.
    const LayoutRect odd{10, 10, 47, 29};
    EXPECT_EQ(LayoutSampleColumn(odd, 0), 10);
    EXPECT_EQ(LayoutSampleColumn(odd, 24), 46);
    EXPECT_EQ(LayoutSampleRow(odd, 11), 28);
}

TEST(ScreenLayoutPath, LayoutFileStandsBesideTheDataFile) {
    EXPECT_EQ(LayoutPathFor("KESTRANE.DAT"), "KESTRANE.LAY");
    EXPECT_EQ(LayoutPathFor("C:\\Games\\mine.dat"), "C:\\Games\\KESTRANE.LAY");
    EXPECT_EQ(LayoutPathFor("saves/KESTRANE.DAT"), "saves/KESTRANE.LAY");
}

}  // namespace
