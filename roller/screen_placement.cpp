#include "roller/screen_placement.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// start + floor((2p + 1) * extent / (2 * screenExtent)), rounded down for a
// point above or left of the screen too (an area read partly off the client).
std::int32_t CentreOf(std::int32_t start, std::int32_t extent, std::int32_t screenExtent, std::int32_t p) {
    const std::int64_t scaled = (2 * std::int64_t{p} + 1) * extent;
    const std::int64_t divisor = 2 * std::int64_t{screenExtent};
    const std::int64_t quotient = scaled / divisor;
    return start + static_cast<std::int32_t>(scaled % divisor < 0 ? quotient - 1 : quotient);
}

// The smallest rectangle outside which every pixel is `border`; empty when all are.
PixelRect ContentBox(const ClientPicture& picture, std::uint32_t border) {
    PixelRect box{picture.width, picture.height, 0, 0};
    for (std::int32_t y = 0; y < picture.height; ++y) {
        for (std::int32_t x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) == border) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box.Empty() ? PixelRect{} : box;
}

// The places a client of this size can show the screen, each centred both
// ways a wrapper may round half a pixel.
std::vector<PixelRect> CandidatePlaces(std::int32_t width, std::int32_t height) {
    std::vector<PixelRect> places{{0, 0, width, height}};
    const auto centred = [&](std::int32_t shownWidth, std::int32_t shownHeight) {
        if (shownWidth > width || shownHeight > height) return;
        for (const std::int32_t roundX : {0, 1}) {
            for (const std::int32_t roundY : {0, 1}) {
                const std::int32_t left = (width - shownWidth + roundX) / 2;
                const std::int32_t top = (height - shownHeight + roundY) / 2;
                places.push_back({left, top, left + shownWidth, top + shownHeight});
            }
        }
    };
    // Shape kept: the side that limits the scale fills the client.
    if (std::int64_t{width} * GameScreenHeight <= std::int64_t{height} * GameScreenWidth) {
        centred(width, static_cast<std::int32_t>((std::int64_t{width} * GameScreenHeight * 2 + GameScreenWidth) /
                                                 (2 * GameScreenWidth)));
    } else {
        centred(static_cast<std::int32_t>((std::int64_t{height} * GameScreenWidth * 2 + GameScreenHeight) /
                                          (2 * GameScreenHeight)),
                height);
    }
    const std::int32_t whole = std::min({width / GameScreenWidth, height / GameScreenHeight, MostScreenScale});
    if (whole >= 1) centred(GameScreenWidth * whole, GameScreenHeight * whole);
    if (whole > 1) centred(GameScreenWidth, GameScreenHeight);
    return places;
}

std::int32_t EdgeDistance(const PixelRect& a, const PixelRect& b) {
    return std::max({std::abs(a.left - b.left), std::abs(a.top - b.top), std::abs(a.right - b.right),
                     std::abs(a.bottom - b.bottom)});
}

bool ScaleLooked(const PixelRect& shown) {
    const std::int32_t width = shown.right - shown.left;
    const std::int32_t height = shown.bottom - shown.top;
    return width >= GameScreenWidth && height >= GameScreenHeight && width <= GameScreenWidth * MostScreenScale &&
           height <= GameScreenHeight * MostScreenScale;
}

// The colour at most corners, when at least two share it.
std::optional<std::uint32_t> BorderColour(const ClientPicture& picture) {
    const std::array<std::uint32_t, 4> corners = {picture.At(0, 0), picture.At(picture.width - 1, 0),
                                                  picture.At(0, picture.height - 1),
                                                  picture.At(picture.width - 1, picture.height - 1)};
    std::optional<std::uint32_t> border;
    std::ptrdiff_t most = 1;
    for (const std::uint32_t colour : corners) {
        const std::ptrdiff_t count = std::count(corners.begin(), corners.end(), colour);
        if (count > most) {
            most = count;
            border = colour;
        }
    }
    return border;
}

// The screen pixels whose footprints overlap client pixel `at` (counted from
// the shown edge) along one axis: one, or two where a footprint ends inside it.
std::array<std::int32_t, 2> ScreenPixelsOver(std::int32_t at, std::int32_t shown, std::int32_t screen) {
    const std::int32_t first = static_cast<std::int32_t>(std::int64_t{at} * screen / shown);
    const std::int32_t last = static_cast<std::int32_t>((std::int64_t{at + 1} * screen - 1) / shown);
    return {first, std::min(last, screen - 1)};
}

}  // namespace

std::int32_t ClientColumnOf(const ScreenPlacement& placement, std::int32_t screenColumn) {
    return CentreOf(placement.shown.left, placement.ShownWidth(), GameScreenWidth, screenColumn);
}

std::int32_t ClientRowOf(const ScreenPlacement& placement, std::int32_t screenRow) {
    return CentreOf(placement.shown.top, placement.ShownHeight(), GameScreenHeight, screenRow);
}

ScreenPoint ButtonOffsetThrough(const ScreenPlacement& placement, ScreenPoint outerOffset, ScreenPoint frame) {
    return {frame.x + ClientColumnOf(placement, outerOffset.x - frame.x),
            frame.y + ClientRowOf(placement, outerOffset.y - frame.y)};
}

std::optional<ScreenPlacement> FindScreenPlacement(const ClientPicture& picture) {
    if (ShowsScreenPixelForPixel(picture.width, picture.height)) return ScreenPlacement{};
    if (picture.width < GameScreenWidth || picture.height < GameScreenHeight) return std::nullopt;

    const std::optional<std::uint32_t> border = BorderColour(picture);
    const PixelRect content = border ? ContentBox(picture, *border) : PixelRect{0, 0, picture.width, picture.height};
    if (content.Empty()) return std::nullopt;

    // The first of the nearest: an exact fit wins over one a pixel off.
    std::optional<PixelRect> nearest;
    std::int32_t nearestDistance = 2;
    for (const PixelRect& place : CandidatePlaces(picture.width, picture.height)) {
        const std::int32_t distance = EdgeDistance(place, content);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = place;
        }
    }
    if (!nearest) return std::nullopt;
    // A wrapper's fractional scale may round the size either way, so there
    // what the window shows is the truth and the candidate only vouches for it.
    // A whole multiple has its size for certain: a side a pixel short is the
    // screen's own edge in the border's colour.
    const bool wholeMultiple = (nearest->right - nearest->left) % GameScreenWidth == 0 &&
                               (nearest->bottom - nearest->top) % GameScreenHeight == 0;
    const PixelRect shown = wholeMultiple ? *nearest : content;
    if (!ScaleLooked(shown)) return std::nullopt;
    ScreenPlacement placement;
    placement.clientWidth = picture.width;
    placement.clientHeight = picture.height;
    placement.shown = shown;
    placement.sharp = ShowsSharpScreen(picture, placement);
    // Smoothed at a fraction, the six score areas lie at other fractions of a
    // client pixel, so the same digit is blended into other pixels in each:
    // no one picture of a value reads them all. At a whole multiple each area
    // is blended alike.
    const bool shownAtWholeMultiple =
        placement.ShownWidth() % GameScreenWidth == 0 && placement.ShownHeight() % GameScreenHeight == 0;
    if (!placement.sharp && !shownAtWholeMultiple) return std::nullopt;
    return placement;
}

bool ShowsSharpScreen(const ClientPicture& picture, const ScreenPlacement& placement) {
    const auto [lowest, highest] = std::minmax_element(ScoreAreaTops.begin(), ScoreAreaTops.end());
    const std::int32_t left = ClientColumnOf(placement, ScoreAreaLeft);
    const std::int32_t right = ClientColumnOf(placement, ScoreAreaLeft + ScoreAreaWidth - 1);
    const std::int32_t top = ClientRowOf(placement, *lowest);
    const std::int32_t bottom = ClientRowOf(placement, *highest + ScoreAreaHeight - 1);
    for (std::int32_t y = top; y <= bottom; ++y) {
        const auto rows = ScreenPixelsOver(y - placement.shown.top, placement.ShownHeight(), GameScreenHeight);
        for (std::int32_t x = left; x <= right; ++x) {
            const auto columns = ScreenPixelsOver(x - placement.shown.left, placement.ShownWidth(), GameScreenWidth);
            bool shown = false;
            for (const std::int32_t row : rows) {
                for (const std::int32_t column : columns) {
                    shown = shown || picture.At(x, y) == picture.At(ClientColumnOf(placement, column),
                                                                    ClientRowOf(placement, row));
                }
            }
            if (!shown) return false;
        }
    }
    return true;
}

PixelRect SampledStripRect(const ScreenPlacement& placement, std::span<const std::int32_t> tops) {
    if (tops.empty()) return {};
    const auto [lowest, highest] = std::minmax_element(tops.begin(), tops.end());
    return {ClientColumnOf(placement, ScoreAreaLeft), ClientRowOf(placement, *lowest),
            ClientColumnOf(placement, ScoreAreaLeft + ScoreAreaWidth - 1) + 1,
            ClientRowOf(placement, *highest + ScoreAreaHeight - 1) + 1};
}

PixelBlock SampledBlockFromCopy(const CopiedPixels& copy, const ScreenPlacement& placement, std::int32_t top) {
    PixelBlock block{};
    for (std::int32_t row = 0; row < PixelBlockHeight; ++row) {
        const std::int32_t copyRow = ClientRowOf(placement, top + row) - copy.top;
        for (std::int32_t column = 0; column < PixelBlockWidth; ++column) {
            const std::int32_t copyColumn = ClientColumnOf(placement, ScoreAreaLeft + column) - copy.left;
            StorePixel(block, column, row,
                       ColorValueOfCopiedPixel(
                           copy.pixels[static_cast<std::size_t>(copyRow) * static_cast<std::size_t>(copy.width) +
                                       static_cast<std::size_t>(copyColumn)]));
        }
    }
    return block;
}

std::optional<ScreenPlacement> LayoutPlacement(const ScreenLayout& layout, std::int32_t clientWidth,
                                               std::int32_t clientHeight) {
    if (clientWidth != layout.clientWidth || clientHeight != layout.clientHeight) return std::nullopt;
    return ScreenPlacement{clientWidth, clientHeight, {0, 0, clientWidth, clientHeight}, true};
}

PixelBlock LayoutBlockFromCopy(const CopiedPixels& copy, const LayoutRect& area) {
    PixelBlock block{};
    for (std::int32_t row = 0; row < PixelBlockHeight; ++row) {
        const std::int32_t copyRow = LayoutSampleRow(area, row) - copy.top;
        for (std::int32_t column = 0; column < PixelBlockWidth; ++column) {
            const std::int32_t copyColumn = LayoutSampleColumn(area, column) - copy.left;
            StorePixel(block, column, row,
                       ColorValueOfCopiedPixel(
                           copy.pixels[static_cast<std::size_t>(copyRow) * static_cast<std::size_t>(copy.width) +
                                       static_cast<std::size_t>(copyColumn)]));
        }
    }
    return block;
}
