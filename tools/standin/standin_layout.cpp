#include "tools/standin/standin_layout.h"

#include <string>

#include "roller/game_screen.h"

namespace {

constexpr int FieldLeft = 168;
constexpr int FieldWidth = 96;
constexpr int FieldHeight = 30;
constexpr int FirstFieldTop = 112;
constexpr int FieldPitch = 44;
// The digits start at a fixed place, so a one-digit score and a two-digit
// one share their left edge, unlike the classic screen's centred ones.
constexpr int TextInsetX = 8;
constexpr int TextInsetY = 5;

constexpr std::uint32_t BackColor = ColorOf(22, 34, 44);
constexpr std::uint32_t EdgeColor = ColorOf(150, 170, 190);
constexpr std::uint32_t ButtonColor = ColorOf(52, 78, 104);
constexpr std::uint32_t PressedColor = ColorOf(28, 44, 60);

void Frame(Canvas& canvas, const Rect& rect, std::uint32_t color) {
    canvas.Fill({rect.left, rect.top, rect.right, rect.top + 1}, color);
    canvas.Fill({rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
    canvas.Fill({rect.left, rect.top, rect.left + 1, rect.bottom}, color);
    canvas.Fill({rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

void PaintField(Canvas& canvas, const Rect& field, const std::string& text) {
    canvas.Fill(field, ScoreFieldColor);
    Frame(canvas, {field.left - 1, field.top - 1, field.right + 1, field.bottom + 1}, EdgeColor);
    DrawScoreText(canvas, field.left + TextInsetX, field.top + TextInsetY, text, RelaidFontScale, ScoreGlyphColor,
                  ScoreShadowColor);
}

}  // namespace

Rect RelaidScoreField(int ability) {
    const int top = FirstFieldTop + ability * FieldPitch;
    return {FieldLeft, top, FieldLeft + FieldWidth, top + FieldHeight};
}

Rect RelaidTotalField() { return {420, 150, 540, 184}; }

Rect RelaidButton(int button) {
    const int left = 250 + button * 110;
    return {left, 410, left + 96, 440};
}

Rect RelaidLabel(int ability) {
    const Rect field = RelaidScoreField(ability);
    return {20, field.top, field.left - 12, field.bottom};
}

void PaintRelaidScreen(Canvas& canvas, const StandinRoll& roll, int pressedButton) {
    canvas.Fill({0, 0, ScreenWidth, ScreenHeight}, BackColor);
    Frame(canvas, {8, 8, ScreenWidth - 8, ScreenHeight - 8}, EdgeColor);
    for (int ability = 0; ability < AbilityCount; ++ability) {
        const int percentile = ability == Strength ? roll.strengthPercentile : 0;
        PaintField(canvas, RelaidScoreField(ability),
                   ScoreText(roll.scores[static_cast<std::size_t>(ability)], percentile));
    }
    PaintField(canvas, RelaidTotalField(), std::to_string(RollTotalOf(roll.scores)));
    for (int button = 0; button < 3; ++button) {
        const Rect rect = RelaidButton(button);
        canvas.Fill(rect, button == pressedButton ? PressedColor : ButtonColor);
        Frame(canvas, rect, EdgeColor);
    }
}
