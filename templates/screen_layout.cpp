/*
 * Converts a screen layout to and from its line-based text and checks a parsed layout against its
 * own client size. Parsing keeps a layout only when every rule holds, so a failure leaves the
 * caller's layout as it was. The text names each entry once in any order, with areas written as x
 * y width height and stored as rectangles whose right and bottom are exclusive. The file also
 * supplies the grid of sample points used to read a score area of any size and the path of the
 * layout file beside the data file.
 */
#include "templates/screen_layout.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

// Empty until a successful load sets it.
std::optional<ScreenLayout> TaughtLayout;

namespace {

// Same order as ScreenLayout::areas and the parser's indices 4..9.
constexpr std::array<const char*, LayoutAreaCount> AreaNames = {"strength",     "dexterity", "constitution",
                                                                "intelligence", "wisdom",    "charisma"};

std::vector<std::string> WordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    // Splits on any run of whitespace, so spaces and tabs, however many, separate words alike.
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool NumberOf(const std::string& word, std::int32_t& value) {
    const char* end = word.data() + word.size();
    const auto [at, fault] = std::from_chars(word.data(), end, value);
    // The whole word must convert: "12px", "+5" and values beyond 32 bits all fail.
    return fault == std::errc{} && at == end;
}

// The numbers after the name, exactly `count` of them.
bool NumbersOf(const std::vector<std::string>& words, std::size_t count, std::int32_t* values) {
    // Exactly `count` numbers; a line with extra words fails, as does one with too few.
    if (words.size() != count + 1) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!NumberOf(words[i + 1], values[i])) return false;
    }
    return true;
}

bool PointInside(const LayoutPoint& point, std::int32_t width, std::int32_t height) {
    // Width and height are exclusive limits: a 640-wide client takes x from 0 to 639.
    return point.x >= 0 && point.y >= 0 && point.x < width && point.y < height;
}

bool RectInside(const LayoutRect& rect, std::int32_t width, std::int32_t height) {
    // Right and bottom may equal the client size because they are exclusive; a width or height of
    // 0 or less fails.
    return rect.left >= 0 && rect.top >= 0 && rect.right <= width && rect.bottom <= height && rect.Width() > 0 &&
           rect.Height() > 0;
}

bool RectsOverlap(const LayoutRect& a, const LayoutRect& b) {
    // Exclusive edges mean rectangles that only touch, such as left 0..10 and 10..20, do not
    // overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string LineText(int line) { return "line " + std::to_string(line); }

std::string RectLine(const char* name, const LayoutRect& rect) {
    return std::string(name) + " " + std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
           std::to_string(rect.Width()) + " " + std::to_string(rect.Height()) + "\n";
}

std::string PointLine(const char* name, const LayoutPoint& point) {
    return std::string(name) + " " + std::to_string(point.x) + " " + std::to_string(point.y) + "\n";
}

}  // namespace

std::int32_t LayoutSamplePoint(std::int32_t start, std::int32_t extent, std::int32_t count, std::int32_t cell) {
    // Worked with 64-bit products; start 100, extent 50, count 25 gives 101 for cell 0 and 149 for
    // cell 24.
    return start + static_cast<std::int32_t>((2 * std::int64_t{cell} + 1) * extent / (2 * std::int64_t{count}));
}

LayoutRect LayoutAreasBounds(const ScreenLayout& layout) {
    // Seeded with the first area, which always exists because the array holds six.
    LayoutRect bounds = layout.areas.front();
    for (const LayoutRect& area : layout.areas) {
        bounds.left = std::min(bounds.left, area.left);
        bounds.top = std::min(bounds.top, area.top);
        bounds.right = std::max(bounds.right, area.right);
        bounds.bottom = std::max(bounds.bottom, area.bottom);
    }
    return bounds;
}

std::string LayoutFileText(const ScreenLayout& layout) {
    // Both header lines begin with '#', which the parser skips.
    std::string text =
        "# Kestrane's layout of the game's ability screen, in pixels of the game window's client area.\n"
        "# client WIDTH HEIGHT; a button: NAME X Y; a score area: NAME X Y WIDTH HEIGHT.\n";
    text += "client " + std::to_string(layout.clientWidth) + " " + std::to_string(layout.clientHeight) + "\n";
    text += PointLine("reroll", layout.reroll);
    text += PointLine("store", layout.store);
    text += PointLine("recall", layout.recall);
    // Written as width and height, which the parser turns back into the same right and bottom.
    for (std::size_t area = 0; area < AreaNames.size(); ++area) text += RectLine(AreaNames[area], layout.areas[area]);
    // The total line is written only when the layout has one.
    if (layout.total) text += RectLine("total", *layout.total);
    return text;
}

bool ParseLayoutText(const std::string& text, ScreenLayout& layout, std::string& error) {
    ScreenLayout read;
    // Where each name was given, 0 for not yet: client, three buttons, six areas, total.
    std::array<int, 11> givenAt{};
    // Index 0 is client, 1..3 the buttons, 4..9 the areas in screen order and 10 the total;
    // givenAt uses the same indices.
    const auto nameIndex = [](const std::string& name) -> int {
        static const std::array<const char*, 11> names = {"client",    "reroll",       "store",  "recall",
                                                          "strength",  "dexterity",    "constitution",
                                                          "intelligence", "wisdom",    "charisma", "total"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (name == names[i]) return static_cast<int>(i);
        }
        return -1;
    };
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const std::vector<std::string> words = WordsOf(line);
        // Any line whose first word starts with '#' is a comment, even without a following space.
        if (words.empty() || words.front().front() == '#') continue;
        std::string name = words.front();
        // Names match regardless of ASCII case; later messages use the lowercased name.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
        const int index = nameIndex(name);
        if (index < 0) {
            error = LineText(lineNumber) + ": '" + words.front() +
                    "' is none of client, reroll, store, recall, the six abilities or total.";
            return false;
        }
        if (givenAt[static_cast<std::size_t>(index)] != 0) {
            error = LineText(lineNumber) + ": " + name + " was already given on " +
                    LineText(givenAt[static_cast<std::size_t>(index)]) + ".";
            return false;
        }
        // The line is recorded before its numbers are checked, so the error that follows still
        // names it.
        givenAt[static_cast<std::size_t>(index)] = lineNumber;
        std::int32_t values[4] = {};
        // Client and buttons take two numbers, areas and total four.
        const std::size_t count = index == 0 ? 2 : index <= 3 ? 2 : 4;
        if (!NumbersOf(words, count, values)) {
            error = LineText(lineNumber) + ": " + name + " takes " +
                    (index == 0 ? "a width and a height" : index <= 3 ? "a point, X Y" : "X Y WIDTH HEIGHT") +
                    ", whole numbers.";
            return false;
        }
        // Only the client is range-checked here; points and areas wait until the client's size is
        // known.
        if (index == 0) {
            if (values[0] <= 0 || values[1] <= 0) {
                error = LineText(lineNumber) + ": the client's width and height must be above 0.";
                return false;
            }
            read.clientWidth = values[0];
            read.clientHeight = values[1];
        } else if (index <= 3) {
            LayoutPoint* points[] = {&read.reroll, &read.store, &read.recall};
            *points[index - 1] = {values[0], values[1]};
        } else {
            // Width and height become exclusive right and bottom; a negative width leaves right
            // below left and fails RectInside later.
            const LayoutRect rect{values[0], values[1], values[0] + values[2], values[1] + values[3]};
            if (index == 10) {
                read.total = rect;
            } else {
                read.areas[static_cast<std::size_t>(index - 4)] = rect;
            }
        }
    }
    // The total is optional and so is absent from the required checks.
    if (givenAt[0] == 0) {
        error = "the client line (client WIDTH HEIGHT) is missing.";
        return false;
    }
    // The first missing name in the order of indices 1..9 is the one reported.
    for (int index = 1; index <= 9; ++index) {
        if (givenAt[static_cast<std::size_t>(index)] != 0) continue;
        const char* name = index <= 3 ? (index == 1 ? "reroll" : index == 2 ? "store" : "recall")
                                      : AreaNames[static_cast<std::size_t>(index - 4)];
        error = std::string("the ") + name + " line is missing.";
        return false;
    }
    // Checked once the client's size is known, wherever its line stands.
    const LayoutPoint* points[] = {&read.reroll, &read.store, &read.recall};
    for (int button = 0; button < 3; ++button) {
        if (!PointInside(*points[button], read.clientWidth, read.clientHeight)) {
            error = LineText(givenAt[static_cast<std::size_t>(button + 1)]) + ": the point lies outside the " +
                    std::to_string(read.clientWidth) + "x" + std::to_string(read.clientHeight) + " client.";
            return false;
        }
    }
    for (std::size_t area = 0; area < read.areas.size(); ++area) {
        if (!RectInside(read.areas[area], read.clientWidth, read.clientHeight)) {
            error = LineText(givenAt[area + 4]) + ": the area is empty or reaches outside the " +
                    std::to_string(read.clientWidth) + "x" + std::to_string(read.clientHeight) + " client.";
            return false;
        }
    }
    // Two areas over one another would read one score's digits as another's;
    // named on the later line, which is where a hand edit most likely went wrong.
    for (std::size_t area = 0; area < read.areas.size(); ++area) {
        for (std::size_t other = 0; other < read.areas.size(); ++other) {
            // The overlap is skipped from the earlier line's side, so it is reported only from the
            // area given later.
            if (other == area || !RectsOverlap(read.areas[area], read.areas[other]) ||
                givenAt[area + 4] < givenAt[other + 4]) {
                continue;
            }
            error = LineText(givenAt[area + 4]) + ": the " + AreaNames[area] + " area overlaps the " +
                    AreaNames[other] + " area on " + LineText(givenAt[other + 4]) +
                    "; each score needs an area of its own.";
            return false;
        }
    }
    // The total must lie inside the client but is not checked for overlap with the six areas.
    if (read.total && !RectInside(*read.total, read.clientWidth, read.clientHeight)) {
        error = LineText(givenAt[10]) + ": the area is empty or reaches outside the " +
                std::to_string(read.clientWidth) + "x" + std::to_string(read.clientHeight) + " client.";
        return false;
    }
    // Assigned only here, after every check, so any failure leaves `layout` untouched.
    layout = read;
    return true;
}

std::string LayoutPathFor(const std::string& dataPath) {
    // A colon counts as a separator too, so "D:ROLL.DAT" gives "D:KESTRANE.LAY"; a path with no
    // separator gives the bare file name.
    const std::size_t slash = dataPath.find_last_of("/\\:");
    return (slash == std::string::npos ? std::string() : dataPath.substr(0, slash + 1)) + LayoutFileName;
}
