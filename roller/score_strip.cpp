/*
 * Works out which pixels of each score area one copy can vouch for, what rectangle that copy must
 * cover, and how each block is filled from it. PlanAreaCopy checks one area against a ClientView.
 * CopyRectOf joins the rows of the served areas into one band of area-wide columns, clipped to the
 * client and the desktop. BlockFromCopy then takes each readable pixel from the copy and marks the
 * rest unreadable. The plans and the copy rectangle must come from the same view.
 */
#include "roller/score_strip.h"

#include <algorithm>

namespace {

bool InAnyRect(const std::vector<PixelRect>& rects, std::int32_t x, std::int32_t y) {
    return std::any_of(rects.begin(), rects.end(), [&](const PixelRect& rect) { return rect.Contains(x, y); });
}

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    const PixelRect both{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                         std::min(a.bottom, b.bottom)};
    // An empty overlap gives the default rectangle, so callers see one form of empty.
    return both.Empty() ? PixelRect{} : both;
}

}  // namespace

AreaCopyPlan PlanAreaCopy(const ClientView& view, std::int32_t left, std::int32_t top) {
    AreaCopyPlan plan;
    if (view.bitsPerPixel < LeastBitsPerPixelForCopy) return plan;
    std::size_t index = 0;
    for (std::int32_t row = 0; row < PixelBlockHeight; ++row) {
        for (std::int32_t column = 0; column < PixelBlockWidth; ++column, ++index) {
            const std::int32_t x = left + column;
            const std::int32_t y = top + row;
            // A pixel outside the client stays unreadable, as GetPixel reports it there, and does
            // not stop the copy.
            if (!view.client.Contains(x, y)) continue;
            // One client pixel that is covered or off the desktop rejects the whole area, which is
            // then read pixel by pixel.
            if (!InAnyRect(view.visible, x, y) || !view.screen.Contains(x, y)) return AreaCopyPlan{};
            plan.readable[index] = true;
        }
    }
    plan.copyServes = true;
    return plan;
}

PixelRect CopyRectOf(const ClientView& view, std::int32_t left, std::span<const std::int32_t> tops,
                     std::span<const AreaCopyPlan> plans) {
    PixelRect span;
    bool anyServed = false;
    for (std::size_t i = 0; i < tops.size() && i < plans.size(); ++i) {
        if (!plans[i].copyServes) continue;
        // For example, served tops 100 and 130 with 12-row blocks give rows 100 up to 142.
        const std::int32_t bottom = tops[i] + PixelBlockHeight;
        span.top = anyServed ? std::min(span.top, tops[i]) : tops[i];
        span.bottom = anyServed ? std::max(span.bottom, bottom) : bottom;
        anyServed = true;
    }
    if (!anyServed) return {};
    span.left = left;
    span.right = left + PixelBlockWidth;
    return Intersection(Intersection(span, view.client), view.screen);
}

PixelBlock BlockFromCopy(const CopiedPixels& copy, std::int32_t areaLeft, std::int32_t areaTop,
                         const AreaCopyPlan& plan) {
    PixelBlock block{};
    std::size_t index = 0;
    for (std::int32_t row = 0; row < PixelBlockHeight; ++row) {
        // Every readable pixel lies inside the copy, because the copy holds the served rows
        // clipped to the same client and desktop the plan checked.
        const std::int32_t copyRow = areaTop - copy.top + row;
        for (std::int32_t column = 0; column < PixelBlockWidth; ++column, ++index) {
            std::uint32_t value = UnreadableColorValue;
            if (plan.readable[index]) {
                const std::int32_t copyColumn = areaLeft - copy.left + column;
                value = ColorValueOfCopiedPixel(
                    copy.pixels[static_cast<std::size_t>(copyRow) * static_cast<std::size_t>(copy.width) +
                                static_cast<std::size_t>(copyColumn)]);
            }
            StorePixel(block, column, row, value);
        }
    }
    return block;
}
