#include "roller/capture_source.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

bool ShowsOneColour(const StripBlocks& blocks) {
    const PixelBlock& first = blocks.front();
    for (const PixelBlock& block : blocks) {
        for (std::size_t at = 0; at < block.size(); at += PixelBlockBytesPerPixel) {
            if (!std::equal(block.begin() + static_cast<std::ptrdiff_t>(at),
                            block.begin() + static_cast<std::ptrdiff_t>(at + PixelBlockBytesPerPixel),
                            first.begin())) {
                return false;
            }
        }
    }
    return true;
}

CaptureSource ChooseCaptureSource(const StripBlocks& fromWindow, const StripBlocks& fromScreen) {
    return ShowsOneColour(fromWindow) && !ShowsOneColour(fromScreen) ? CaptureSource::Screen
                                                                      : CaptureSource::Window;
}

PixelRect ScoreStripOnScreen(std::int32_t clientLeft, std::int32_t clientTop, const ScreenPlacement& placement) {
    PixelRect strip = SampledStripRect(placement, ScoreAreaTops);
    if (TaughtLayout) {
        const LayoutRect bounds = LayoutAreasBounds(*TaughtLayout);
        strip = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    }
    return {clientLeft + strip.left, clientTop + strip.top, clientLeft + strip.right, clientTop + strip.bottom};
}

namespace {

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The nearest of the four places just beside `avoid` (left, right, above,
// below) that lies inside the desktop; the other coordinate is kept, or pulled
// onto the desktop when the window stands partly off it.
std::optional<ScreenSpot> NearestBeside(const PixelRect& window, const PixelRect& avoid, const PixelRect& desktop) {
    const std::int32_t width = window.right - window.left;
    const std::int32_t height = window.bottom - window.top;
    const std::int32_t x = std::max(desktop.left, std::min(window.left, desktop.right - width));
    const std::int32_t y = std::max(desktop.top, std::min(window.top, desktop.bottom - height));
    const ScreenSpot candidates[] = {
        {avoid.left - width, y}, {avoid.right, y}, {x, avoid.top - height}, {x, avoid.bottom}};
    std::optional<ScreenSpot> best;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const ScreenSpot& spot : candidates) {
        const PixelRect moved{spot.x, spot.y, spot.x + width, spot.y + height};
        if (!Inside(moved, desktop)) continue;
        const std::int64_t distance = std::llabs(std::int64_t{spot.x} - window.left) +
                                      std::llabs(std::int64_t{spot.y} - window.top);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = spot;
        }
    }
    return best;
}

}  // namespace

std::optional<ScreenSpot> PlaceClearOf(const PixelRect& window, const PixelRect& strip, const PixelRect& game,
                                       const PixelRect& desktop) {
    if (!Overlap(window, strip)) return ScreenSpot{window.left, window.top};
    if (auto clearOfGame = NearestBeside(window, game, desktop)) return clearOfGame;
    return NearestBeside(window, strip, desktop);
}

std::string CaptionForSource(const std::string& caption, CaptureSource source, bool coversScores) {
    if (source == CaptureSource::Window) return caption;
    // Short: the caption of a 225-pixel window.
    return caption + (coversScores ? " - move me off the scores" : " - reading the screen");
}

std::string SourceNote(CaptureSource source) {
    if (source == CaptureSource::Window) return "";
    return "The game's window gives no picture: reading the screen at its place (keep the game uncovered).";
}
