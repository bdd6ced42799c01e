#include "tools/standin/standin_screen.h"

#include <array>

#include "roller/game_screen.h"

namespace {

constexpr int GlyphColumns = 5;
constexpr int GlyphRows = 9;

struct Glyph {
    char character;
    std::array<const char*, GlyphRows> rows;
};

// Hand-drawn, one bit a pixel; each lit pixel is drawn one column wider (bold).
constexpr std::array<Glyph, 11> ScoreFont = {{
    {'0', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'2', {".###.", "#...#", "....#", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'3', {".###.", "#...#", "....#", "....#", "..##.", "....#", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#..#.", "#####", "...#.", "...#.", "...#."}},
    {'5', {"#####", "#....", "#....", "####.", "....#", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "#....", "####.", "#...#", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "....#", "...#.", "...#.", "..#..", "..#..", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", "#...#", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", "#...#", ".####", "....#", "....#", "...#.", ".##.."}},
    {'/', {"....#", "....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#....", "#...."}},
}};

const Glyph* FindGlyph(char character) {
    for (const Glyph& glyph : ScoreFont) {
        if (glyph.character == character) return &glyph;
    }
    return nullptr;
}

void DrawGlyph(Canvas& canvas, int left, int top, const Glyph& glyph, int scale, std::uint32_t color) {
    for (int row = 0; row < GlyphRows; ++row) {
        for (int column = 0; column < GlyphColumns; ++column) {
            // Only '#' lights a pixel; every row string in the font holds exactly GlyphColumns
            // characters.
            if (glyph.rows[static_cast<std::size_t>(row)][column] != '#') continue;
            const int x = left + column * scale;
            const int y = top + row * scale;
            // Making each lit pixel scale + 1 wide gives the bold column: at scale 1 a lit pixel
            // covers two columns, so the 5-column glyph is 6 wide.
            canvas.Fill({x, y, x + scale + 1, y + scale}, color);
        }
    }
}

// Advance from one glyph to the next: the bold glyph and a one-scale gap.
int GlyphAdvance(int scale) { return (GlyphColumns + 1) * scale + 1; }

// Score text sits one row below the area's top, centred on its digits alone, so
// a fighter's "/nn" runs on to the right of a plain 18.
constexpr int ScoreTextRowOffset = 1;
int ScoreTextLeft(std::int32_t score) {
    // Only the score's digits count, not a '/nn'. A two-digit score is 2 * 7 = 14 pixels wide, so
    // it starts (ScoreAreaWidth - 14) / 2 into the area, and an 18/05 starts at the same place as
    // a plain 18.
    const int digits = score >= 10 ? 2 : 1;
    const int width = digits * GlyphAdvance(1);  // the last gap holds the shadow
    return ScoreAreaLeft + (ScoreAreaWidth - width) / 2;
}

// Cheap fixed noise for the stone backdrop.
int Speckle(int x, int y) {
    // The result depends only on x and y, so the backdrop is the same on every run. It ranges 0..8
    // and lightens all three channels alike.
    std::uint32_t hash = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    hash ^= hash >> 13;
    hash *= 0x5bd1e995u;
    hash ^= hash >> 15;
    return static_cast<int>(hash % 9u);
}

constexpr std::uint32_t GoldColor = ColorOf(196, 156, 72);
constexpr std::uint32_t DarkGoldColor = ColorOf(112, 84, 36);
constexpr std::uint32_t PanelColor = ColorOf(40, 30, 22);

void FrameRect(Canvas& canvas, const Rect& rect, std::uint32_t color) {
    // Draws four one-pixel lines along the inside of rect; right and bottom stay exclusive.
    canvas.Fill({rect.left, rect.top, rect.right, rect.top + 1}, color);
    canvas.Fill({rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
    canvas.Fill({rect.left, rect.top, rect.left + 1, rect.bottom}, color);
    canvas.Fill({rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

void Panel(Canvas& canvas, const Rect& rect) {
    canvas.Fill(rect, PanelColor);
    FrameRect(canvas, rect, GoldColor);
    // A second, darker outline two pixels in leaves one pixel of panel colour between the two
    // outlines.
    FrameRect(canvas, {rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2}, DarkGoldColor);
}

void PaintButton(Canvas& canvas, const Rect& rect, bool pressed) {
    canvas.Fill(rect, pressed ? ColorOf(60, 42, 24) : ColorOf(104, 74, 42));
    FrameRect(canvas, rect, GoldColor);
    // When pressed, the light and dark bevel edges swap so the button looks sunk in.
    const std::uint32_t light = pressed ? DarkGoldColor : ColorOf(226, 196, 120);
    const std::uint32_t dark = pressed ? ColorOf(226, 196, 120) : DarkGoldColor;
    canvas.Fill({rect.left + 1, rect.top + 1, rect.right - 1, rect.top + 2}, light);
    canvas.Fill({rect.left + 1, rect.top + 1, rect.left + 2, rect.bottom - 1}, light);
    canvas.Fill({rect.left + 1, rect.bottom - 2, rect.right - 1, rect.bottom - 1}, dark);
    canvas.Fill({rect.right - 2, rect.top + 1, rect.right - 1, rect.bottom - 1}, dark);
}

// A plain head-and-shoulders silhouette in a frame.
void PaintPortrait(Canvas& canvas, const Rect& frame) {
    canvas.Fill(frame, ColorOf(58, 50, 66));
    FrameRect(canvas, frame, GoldColor);
    const int centreX = (frame.left + frame.right) / 2;
    const std::uint32_t shade = ColorOf(24, 20, 28);
    // The loop stays one pixel in from each side so the gold outline survives.
    for (int y = frame.top + 1; y < frame.bottom - 1; ++y) {
        for (int x = frame.left + 1; x < frame.right - 1; ++x) {
            const int headX = x - centreX, headY = y - (frame.top + 40);
            const int bodyX = x - centreX, bodyY = y - (frame.bottom + 8);
            // The head is a circle of radius 17, centred 40 pixels below the frame's top.
            const bool head = headX * headX + headY * headY <= 17 * 17;
            // The right side works out to 14400, giving an ellipse that reaches 60 pixels across
            // each way from its centre and 40 up and down. The centre is 8 below the frame's
            // bottom, so only the upper part shows.
            const bool shoulders = bodyX * bodyX * 4 + bodyY * bodyY * 9 <= 40 * 40 * 9 / 2 * 2;
            if (head || shoulders) canvas.Set(x, y, shade);
        }
    }
}

}  // namespace

// Goes through Set, so a rect reaching past the screen is clipped, and an empty or inverted rect
// draws nothing.
void Canvas::Fill(const Rect& rect, std::uint32_t color) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) Set(x, y, color);
    }
}

// Starts 9 left of and 3 above the score area's corner, and is 72 by 18 pixels.
Rect ScoreFieldRect(int top) { return {ScoreAreaLeft - 9, top - 3, ScoreAreaLeft + 63, top + 15}; }

int DrawScoreText(Canvas& canvas, int left, int top, const std::string& text, int scale, std::uint32_t face,
                  std::uint32_t shadow) {
    int x = left;
    for (char character : text) {
        if (const Glyph* glyph = FindGlyph(character)) {
            // The shadow is drawn first, one pixel right and one down, so the face lies over it.
            DrawGlyph(canvas, x + 1, top + 1, *glyph, scale, shadow);
            DrawGlyph(canvas, x, top, *glyph, scale, face);
        }
        // Advances even past a character with no glyph, leaving a blank one glyph wide.
        x += GlyphAdvance(scale);
    }
    // Returns the total advance, trailing gap included; empty text returns 0.
    return x - left;
}

void PaintScoreField(Canvas& canvas, int top, std::int32_t score, int percentile) {
    const Rect field = ScoreFieldRect(top);
    // Refilling the field first erases whatever score was drawn there before.
    canvas.Fill(field, ScoreFieldColor);
    DrawScoreText(canvas, ScoreTextLeft(score), top + ScoreTextRowOffset, ScoreText(score, percentile), 1,
                  ScoreGlyphColor, ScoreShadowColor);
}

namespace {

// Everything that never changes; painted once, copied for every frame so a
// click repaints in a fraction of a millisecond.
Canvas PaintBackdrop() {
    Canvas canvas;
    for (int y = 0; y < ScreenHeight; ++y) {
        // The shade falls from 12 at the top row to 1 at the bottom, one step every 40 rows. Blue
        // gets no shade, only speckle.
        const int shade = 12 - y / 40;  // a little lighter towards the top
        for (int x = 0; x < ScreenWidth; ++x) {
            const int speckle = Speckle(x, y);
            canvas.Set(x, y, ColorOf(30 + shade + speckle, 26 + shade + speckle, 24 + speckle));
        }
    }
    Panel(canvas, {150, 14, 490, 66});    // title banner
    Panel(canvas, {166, 84, 462, 290});   // the six abilities
    Panel(canvas, {478, 84, 618, 176});   // total roll
    Panel(canvas, {24, 356, 616, 466});   // help text
    Panel(canvas, {24, 84, 150, 290});    // the character
    PaintPortrait(canvas, {46, 124, 128, 230});
    canvas.Fill({508, 130, 588, 162}, ScoreFieldColor);
    FrameRect(canvas, {507, 129, 589, 163}, GoldColor);
    // Each score frame sits one pixel outside its field, so PaintScoreField's fill never reaches
    // it.
    for (int top : ScoreAreaTops) {
        const Rect field = ScoreFieldRect(top);
        FrameRect(canvas, {field.left - 1, field.top - 1, field.right + 1, field.bottom + 1}, GoldColor);
    }
    return canvas;
}

}  // namespace

void PaintScreen(Canvas& canvas, const StandinRoll& roll, const ScreenButtons& buttons) {
    // Painted on the first call only; C++ runs a function static's set-up once, even with several
    // threads.
    static const Canvas backdrop = PaintBackdrop();
    // Copying the whole vector replaces the previous frame, its fields and buttons included.
    canvas.pixels = backdrop.pixels;

    for (int ability = 0; ability < AbilityCount; ++ability) {
        const auto index = static_cast<std::size_t>(ability);
        // Only Strength shows a percentile. The other scores get 0, which ScoreText writes as a
        // bare number.
        const int percentile = ability == Strength ? roll.strengthPercentile : 0;
        PaintScoreField(canvas, ScoreAreaTops[index], roll.scores[index], percentile);
    }

    // The order here must match ScreenButtons::pressed: 0 store, 1 recall, 2 reroll.
    const Rect* rects[] = {&buttons.store, &buttons.recall, &buttons.reroll};
    for (int button = 0; button < 3; ++button) PaintButton(canvas, *rects[button], buttons.pressed == button);
}

PixelBlock CaptureScoreArea(const Canvas& canvas, int top) {
    PixelBlock block{};
    for (int row = 0; row < ScoreAreaHeight; ++row) {
        for (int column = 0; column < ScoreAreaWidth; ++column) {
            // Canvas::At has no bounds check, so the area at `top` must lie wholly on the screen.
            StorePixel(block, column, row, canvas.At(ScoreAreaLeft + column, top + row));
        }
    }
    return block;
}

std::vector<std::uint8_t> TemplateFileBytes() {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(TemplateFileSize);
    Canvas canvas;
    // Every value is painted in turn into the same area, the Strength one. Each PaintScoreField
    // call refills the field, so no earlier value shows through.
    const int top = ScoreAreaTops[Strength];
    // Values run from LowestScore to HighestScore, one block each with percentile 0, so the file's
    // order is the score order.
    for (std::int32_t value = LowestScore; value <= HighestScore; ++value) {
        PaintScoreField(canvas, top, value, 0);
        const PixelBlock block = CaptureScoreArea(canvas, top);
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    return bytes;
}
