/*
 * Maps the 640x480 screen onto a client area and back. PlaceScreen sizes and centres the screen.
 * ScreenPixelAt and ClientRectOf use the same floor mapping to turn client points into screen
 * pixels and screen rectangles into client ones. ScreenScaler works out one Tap per covered client
 * column and row once, when it is built, so each DrawScreen call only looks pixels up or blends
 * them. DrawBorders paints the whole client once for a layout, and each DrawScreen after it writes
 * only the part the screen covers. All arithmetic is integer, so the same screen and layout always
 * give the same pixels.
 */
#include "tools/standin/standin_scale.h"

#include <algorithm>
#include <utility>

// Rounds half up: 640 at 1333 thousandths gives (853120 + 500) / 1000 = 853. The product is taken
// in 64 bits so that a large length times 4000 cannot overflow.
int ScaledLength(int length, int scaleMilli) {
    return static_cast<int>((static_cast<std::int64_t>(length) * scaleMilli + 500) / 1000);
}

StandinScreenPlace PlaceScreen(const ScreenScaling& scaling, int clientWidth, int clientHeight) {
    // Stretched, the screen takes the client's exact size, so its aspect follows the window's.
    if (scaling.stretch) return {0, 0, clientWidth, clientHeight};
    // At 1500 thousandths the screen is 960x720, and in a 1000x800 client it sits at 20,40. A
    // client smaller than the screen gives a negative left or top.
    const int width = ScaledLength(ScreenWidth, scaling.scaleMilli);
    const int height = ScaledLength(ScreenHeight, scaling.scaleMilli);
    // An odd border gives its extra pixel to the right and bottom, as the wrappers do.
    return {(clientWidth - width) / 2, (clientHeight - height) / 2, width, height};
}

bool ShowsScreenAsItIs(const StandinScreenPlace& placement, int clientWidth, int clientHeight) {
    // All six conditions must hold. A 640x480 screen at 0,0 in a larger client still needs borders
    // painted, so it does not count.
    return placement.left == 0 && placement.top == 0 && placement.width == ScreenWidth &&
           placement.height == ScreenHeight && clientWidth == ScreenWidth && clientHeight == ScreenHeight;
}

bool ScreenPixelAt(const StandinScreenPlace& placement, int x, int y, int& screenX, int& screenY) {
    // The differences are taken in 64 bits before they are multiplied by 640 or 480 below.
    const std::int64_t dx = x - placement.left;
    const std::int64_t dy = y - placement.top;
    if (dx < 0 || dy < 0 || dx >= placement.width || dy >= placement.height) return false;
    // Takes the floor of the scaled offset. At width 960, client columns 0 and 1 give screen
    // column 0 and column 2 gives 1. This matches the nearest-neighbour Taps, so a click lands on
    // the pixel it shows.
    screenX = static_cast<int>(dx * ScreenWidth / placement.width);
    screenY = static_cast<int>(dy * ScreenHeight / placement.height);
    return true;
}

Rect ClientRectOf(const StandinScreenPlace& placement, const Rect& screenRect) {
    // The first client pixel whose screen pixel floor(d * 640 / width) reaches a.
    const auto firstShowing = [](int screenAt, int length, int screenLength) {
        // Ceiling of screenAt * length / screenLength. At width 960, screen column 1 maps to
        // ceil(1.5) = 2, the first client column that ScreenPixelAt takes to 1. It is applied to
        // the exclusive right and bottom too, so the result is exclusive as well.
        return static_cast<int>((static_cast<std::int64_t>(screenAt) * length + screenLength - 1) / screenLength);
    };
    return {placement.left + firstShowing(screenRect.left, placement.width, ScreenWidth),
            placement.top + firstShowing(screenRect.top, placement.height, ScreenHeight),
            placement.left + firstShowing(screenRect.right, placement.width, ScreenWidth),
            placement.top + firstShowing(screenRect.bottom, placement.height, ScreenHeight)};
}

ScreenScaler::ScreenScaler(const StandinScreenPlace& placement, bool smooth, int clientWidth, int clientHeight)
    : smooth_(smooth),
      clientWidth_(clientWidth),
      clientHeight_(clientHeight),
      firstColumn_(std::max(0, placement.left)),
      firstRow_(std::max(0, placement.top)),
      columns_(Taps(placement.left, placement.width, clientWidth, ScreenWidth)),
      rows_(Taps(placement.top, placement.height, clientHeight, ScreenHeight)) {}

std::vector<ScreenScaler::Tap> ScreenScaler::Taps(int from, int length, int clientLength, int screenLength) const {
    std::vector<Tap> taps;
    const int first = std::max(0, from);
    // Only client pixels that are both inside the client and under the screen get a tap; a screen
    // reaching past the client is cut off here.
    const int end = std::min(clientLength, from + length);
    for (int at = first; at < end; ++at) {
        const std::int64_t offset = at - from;
        if (!smooth_) {
            // The pixel a click there lands on: what is shown is what is clicked.
            taps.push_back({static_cast<int>(offset * screenLength / length), 0});
            continue;
        }
        // The screen position under the client pixel's centre, in 1/256 pixel,
        // between the centres of the two screen pixels that blend there.
        const std::int64_t position = (2 * offset + 1) * screenLength * 256 / (2 * static_cast<std::int64_t>(length)) - 128;
        // Clamping both ends keeps the weight at 0 where no second pixel exists, so DrawScreen
        // never reads first + 1 past the last row or column. Between the ends, first is at most
        // screenLength - 2.
        if (position <= 0) {
            taps.push_back({0, 0});
        } else if (position >= static_cast<std::int64_t>(screenLength - 1) * 256) {
            taps.push_back({screenLength - 1, 0});
        } else {
            taps.push_back({static_cast<int>(position >> 8), static_cast<int>(position & 255)});
        }
    }
    return taps;
}

namespace {

// a and b mixed, b by weight/256; each byte on its own, two at a time.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight) {
    const std::uint32_t w = static_cast<std::uint32_t>(weight);
    const std::uint32_t keep = 256 - w;
    // Bytes 0 and 2 sit in separate 16-bit lanes. A byte times keep plus a byte times w is at most
    // 255 * 256, so neither lane carries into the other. The shift by 8 truncates, and a weight of
    // 256 gives b exactly.
    const std::uint32_t oddBytes = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    // Bytes 1 and 3 are shifted into the same lanes. Their blended sums already stand 8 bits up,
    // so masking alone puts them back in place. The top byte is blended like the others.
    const std::uint32_t evenBytes = (((a >> 8 & 0x00FF00FFu) * keep + (b >> 8 & 0x00FF00FFu) * w)) & 0xFF00FF00u;
    return oddBytes | evenBytes;
}

}  // namespace

void ScreenScaler::DrawBorders(std::uint32_t* client) const {
    // Covers the whole client, the screen's part included; DrawScreen overwrites that part on each
    // frame.
    std::fill(client, client + static_cast<std::size_t>(clientWidth_) * static_cast<std::size_t>(clientHeight_),
              BorderColor);
}

void ScreenScaler::DrawScreen(const std::uint32_t* screen, std::uint32_t* client) const {
    const auto rowOut = [&](std::size_t row) {
        return client + (static_cast<std::size_t>(firstRow_) + row) * static_cast<std::size_t>(clientWidth_) +
               static_cast<std::size_t>(firstColumn_);
    };
    if (!smooth_) {
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            // The sharp path copies one source pixel per client pixel, with no blending.
            const std::uint32_t* in = screen + static_cast<std::size_t>(rows_[row].first) * ScreenWidth;
            std::uint32_t* out = rowOut(row);
            for (const Tap& across : columns_) *out++ = in[across.first];
        }
        return;
    }
    // Each screen row is blended across once, into one of two rows kept for
    // the client rows that blend it with the next: a third of the work of
    // blending four pixels for every client pixel, and the same result.
    std::vector<std::uint32_t> upper(columns_.size()), lower(columns_.size());
    int upperRow = -1, lowerRow = -1;
    const auto blendAcross = [&](int screenRow, std::vector<std::uint32_t>& out) {
        const std::uint32_t* in = screen + static_cast<std::size_t>(screenRow) * ScreenWidth;
        for (std::size_t column = 0; column < columns_.size(); ++column) {
            const Tap& across = columns_[column];
            out[column] = across.nextWeight > 0 ? Blend(in[across.first], in[across.first + 1], across.nextWeight)
                                                : in[across.first];
        }
    };
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const Tap& down = rows_[row];
        // A row's first screen pixel only grows going down the client. When it moves on by one,
        // the row blended as lower becomes upper by a swap instead of being blended again. A jump
        // of more than one, as when stretched smaller, blends the row afresh.
        if (upperRow != down.first) {
            if (lowerRow == down.first) {
                upper.swap(lower);
                std::swap(upperRow, lowerRow);
            } else {
                blendAcross(down.first, upper);
                upperRow = down.first;
            }
        }
        std::uint32_t* out = rowOut(row);
        // A weight of 0 needs no second row, which also covers the clamped last screen row.
        if (down.nextWeight == 0) {
            std::copy(upper.begin(), upper.end(), out);
            continue;
        }
        if (lowerRow != down.first + 1) {
            blendAcross(down.first + 1, lower);
            lowerRow = down.first + 1;
        }
        for (std::size_t column = 0; column < columns_.size(); ++column) {
            out[column] = Blend(upper[column], lower[column], down.nextWeight);
        }
    }
}
