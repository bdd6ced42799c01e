#include "roller/score_reader.h"

static_assert(ScoreAreaWidth == PixelBlockWidth && ScoreAreaHeight == PixelBlockHeight,
              "a score area is captured into exactly one PixelBlock");

namespace {
// A short breath after each roll read, before the next click.
constexpr DWORD SettleAfterReadMs = 5;
}  // namespace

PixelBlock CaptureScoreBlock(HWND window, std::int32_t top) {
    PixelBlock block{};
    HDC dc = GetDC(window);
    for (int row = 0; row < ScoreAreaHeight; ++row) {
        for (int column = 0; column < ScoreAreaWidth; ++column) {
            // CLR_INVALID (outside the client area) becomes four 255 bytes.
            StorePixel(block, column, row, GetPixel(dc, ScoreAreaLeft + column, top + row));
        }
    }
    ReleaseDC(window, dc);
    return block;
}

std::int32_t ReadScoreAt(HWND window, std::int32_t top) {
    PixelBlock block = CaptureScoreBlock(window, top);
    ThresholdBlock(block);
    // No table means the load never ran: nothing can match.
    return TemplateTable ? MatchScore(block, *TemplateTable) : UnmatchedScore;
}

void ReadAbilityScores(HWND window, AbilityScores& scores) {
    for (int ability = 0; ability < AbilityCount; ++ability) {
        const auto index = static_cast<std::size_t>(ability);
        scores[index] = ReadScoreAt(window, ScoreAreaTops[index]);
    }
    SettleUnmatchedStrength(scores);
    Sleep(SettleAfterReadMs);
}
