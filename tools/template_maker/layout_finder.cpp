/*
 * Works out the ability screen's layout from what a Reroll changes. NoteChangedPixels gathers,
 * across frames, a mask of every pixel that ever differed. ChangedBoxes joins nearby changed
 * pixels into boxes. AreasFromBoxes takes the boxes in one column as the score areas and one extra
 * box beside them, if present, as the total, which is not read. LayoutTeaching records the Reroll,
 * Store and Recall buttons from three clicks in that order, and the text functions word the
 * results and errors for the user.
 */
#include "tools/template_maker/layout_finder.h"

#include <algorithm>
#include <array>

#include "roller/game_screen.h"

namespace {

bool ShareAColumn(const std::vector<LayoutRect>& boxes) {
    // Starts from the first box, so boxes must not be empty. The result says whether all the boxes
    // overlap in some x range.
    std::int32_t left = boxes.front().left;
    std::int32_t right = boxes.front().right;
    for (const LayoutRect& box : boxes) {
        left = std::max(left, box.left);
        right = std::min(right, box.right);
    }
    return left < right;
}

// Each under the one before it, none overlapping: six rows of a column.
bool OneUnderAnother(const std::vector<LayoutRect>& boxes) {
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        // Only neighbouring pairs are checked, so this relies on the boxes being sorted by top, as
        // ChangedBoxes returns them.
        if (boxes[i].top < boxes[i - 1].bottom) return false;
    }
    return true;
}

std::string BoxText(const LayoutRect& box) {
    return std::to_string(box.Width()) + "x" + std::to_string(box.Height()) + " at " + std::to_string(box.left) +
           "," + std::to_string(box.top);
}

}  // namespace

void NoteChangedPixels(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after,
                       std::vector<std::uint8_t>& changed) {
    // Only grows the mask and only sets marks, so a pixel stays marked once any pair of frames
    // differed there. Pixels past the end of the shorter frame are not compared.
    changed.resize(std::max(changed.size(), before.size()));
    const std::size_t count = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (before[i] != after[i]) changed[i] = 1;
    }
}

std::vector<LayoutRect> ChangedBoxes(const std::vector<std::uint8_t>& changed, std::int32_t width,
                                     std::int32_t height) {
    // changed must hold at least width * height entries, row by row.
    std::vector<std::uint8_t> seen(changed.size(), 0);
    std::vector<LayoutRect> boxes;
    std::vector<std::int32_t> stack;
    const auto at = [&](std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    };
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // Each changed pixel not yet seen starts a new box and a flood fill from it.
            if (!changed[at(x, y)] || seen[at(x, y)]) continue;
            LayoutRect box{x, y, x + 1, y + 1};
            seen[at(x, y)] = 1;
            // The stack holds x, y pairs, so y comes off first.
            stack.assign({x, y});
            while (!stack.empty()) {
                const std::int32_t cy = stack.back();
                stack.pop_back();
                const std::int32_t cx = stack.back();
                stack.pop_back();
                box = {std::min(box.left, cx), std::min(box.top, cy), std::max(box.right, cx + 1),
                       std::max(box.bottom, cy + 1)};
                // Neighbours are all pixels within LayoutJoinGap across and down, not just
                // touching ones. With a gap of 2, changed pixels at x 10 and x 12 join one box
                // across an unchanged 11, so a digit's separate strokes make one box.
                for (std::int32_t ny = std::max(0, cy - LayoutJoinGap); ny <= std::min(height - 1, cy + LayoutJoinGap);
                     ++ny) {
                    for (std::int32_t nx = std::max(0, cx - LayoutJoinGap);
                         nx <= std::min(width - 1, cx + LayoutJoinGap); ++nx) {
                        if (!changed[at(nx, ny)] || seen[at(nx, ny)]) continue;
                        // Pixels are marked when pushed, so each one enters the stack only once.
                        seen[at(nx, ny)] = 1;
                        stack.push_back(nx);
                        stack.push_back(ny);
                    }
                }
            }
            boxes.push_back(box);
        }
    }
    // Sorting by top, then left, gives a fixed order: the score boxes come out top to bottom,
    // which OneUnderAnother and the area order rely on.
    std::sort(boxes.begin(), boxes.end(), [](const LayoutRect& a, const LayoutRect& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return boxes;
}

bool AreasFromBoxes(const std::vector<LayoutRect>& boxes, ScreenLayout& layout, std::string& error) {
    const std::string seen = std::to_string(boxes.size()) + (boxes.size() == 1 ? " area" : " areas");
    // Exactly LayoutAreaCount boxes, or one more for a total, are accepted; any other count is
    // rejected before any column test.
    if (boxes.size() < LayoutAreaCount || boxes.size() > LayoutAreaCount + 1) {
        error = "A Reroll changed " + seen +
                " of the game's window; its ability screen shows six scores and at most one total. Is the "
                "ability screen on show, and is --reroll on the game's Reroll button?";
        return false;
    }
    // Which box, left out, leaves six in a column: none when there are six.
    std::vector<std::size_t> totals;
    if (boxes.size() == LayoutAreaCount) {
        // boxes.size() stands for no box left out, since no index can equal it.
        if (ShareAColumn(boxes) && OneUnderAnother(boxes)) totals.push_back(boxes.size());
    } else {
        // With one extra box, each box is tried as the total; the rest must share a column and
        // stack without overlap.
        for (std::size_t left = 0; left < boxes.size(); ++left) {
            std::vector<LayoutRect> six;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                if (i != left) six.push_back(boxes[i]);
            }
            if (ShareAColumn(six) && OneUnderAnother(six)) totals.push_back(left);
        }
    }
    // Either no candidate or several candidates is an error, because the total must be told apart
    // by its place alone.
    if (totals.size() != 1) {
        error = "A Reroll changed " + seen + " of the game's window, but " +
                (totals.empty() ? std::string("no six of them lie in one column, one under another")
                                : std::string("more than one of them could be the total")) +
                ": Kestrane reads six scores in a column and tells a total apart by its place beside them.";
        return false;
    }
    std::vector<LayoutRect> six;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (i != totals.front()) six.push_back(boxes[i]);
    }
    // Every area gets the column's full left-to-right span and the tallest box's height, starting
    // at its own box's top, so all areas have the same size.
    std::int32_t left = six.front().left, right = six.front().right, height = 0;
    for (const LayoutRect& box : six) {
        left = std::min(left, box.left);
        right = std::max(right, box.right);
        height = std::max(height, box.Height());
    }
    for (std::size_t area = 0; area < six.size(); ++area) {
        LayoutRect& placed = layout.areas[area];
        // Each side is widened by LayoutAreaMargin and clamped to the client, so an area at the
        // edge may come out smaller.
        placed = {std::max(0, left - LayoutAreaMargin), std::max(0, six[area].top - LayoutAreaMargin),
                  std::min(layout.clientWidth, right + LayoutAreaMargin),
                  std::min(layout.clientHeight, six[area].top + height + LayoutAreaMargin)};
    }
    for (std::size_t area = 1; area < six.size(); ++area) {
        // The margins can make neighbouring areas overlap even where the boxes did not;
        // overlapping areas are refused.
        if (layout.areas[area].top < layout.areas[area - 1].bottom) {
            error = "The score areas found lie too close together to be read apart (" + BoxText(layout.areas[area - 1]) +
                    ", " + BoxText(layout.areas[area]) + ").";
            return false;
        }
    }
    // A value below boxes.size() means a box was left out as the total. Otherwise any total from
    // an earlier layout is cleared.
    if (totals.front() < boxes.size()) {
        layout.total = boxes[totals.front()];
    } else {
        layout.total.reset();
    }
    return true;
}

std::string LayoutFoundText(const ScreenLayout& layout, const std::string& path) {
    // Reports the first area's size for all of them, since AreasFromBoxes makes them equal.
    std::string text = "Found the six scores in a column, " + std::to_string(layout.areas.front().Width()) + "x" +
                       std::to_string(layout.areas.front().Height()) + " pixels each, from " +
                       std::to_string(layout.areas.front().left) + "," + std::to_string(layout.areas.front().top) +
                       " down to " + std::to_string(layout.areas.back().left) + "," +
                       std::to_string(layout.areas.back().top) + ".\n";
    text += layout.total ? "A total changes beside them (" + BoxText(*layout.total) + "); it is not read.\n"
                         : std::string("No total changes beside them.\n");
    text += "Store, Reroll and Recall brought back the stored roll.\nWrote " + path +
            ": Kestrane and collect, capture and read use it from now on.\n";
    return text;
}

bool PointInClient(const LayoutPoint& point, std::int32_t width, std::int32_t height) {
    // Right and bottom are exclusive: an x equal to width is outside.
    return point.x >= 0 && point.y >= 0 && point.x < width && point.y < height;
}

std::string PointOutsideClientText(const LayoutPoint& point, std::int32_t width, std::int32_t height) {
    return "The point " + std::to_string(point.x) + "," + std::to_string(point.y) +
           " lies outside the game window's client area of " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels.";
}

bool LayoutTeaching::TakeClick(const LayoutPoint& point) {
    // A refused click leaves given_ as it was, so the prompt asks for the same button again.
    if (Done() || !PointInClient(point, width_, height_)) return false;
    points_[static_cast<std::size_t>(given_++)] = point;
    return true;
}

ScreenLayout LayoutTeaching::Points() const {
    ScreenLayout layout;
    layout.clientWidth = width_;
    layout.clientHeight = height_;
    // The clicks come in the order Reroll, Store, Recall, the same as Prompt's list.
    layout.reroll = points_[0];
    layout.store = points_[1];
    layout.recall = points_[2];
    return layout;
}

std::string LayoutTeaching::Prompt() const {
    static const std::array<const char*, 3> buttons = {"Reroll", "Store", "Recall"};
    if (Done()) return "Got Reroll, Store and Recall. Teaching the layout: hands off the mouse...";
    // given_ + 1 turns the count of clicks taken into a one-based step.
    std::string text = "Teach the layout (" + std::to_string(given_ + 1) + " of 3): click the game's " +
                       buttons[static_cast<std::size_t>(given_)] + " button once.";
    if (given_ > 0) {
        // Echoes the click just taken so the user sees where it landed.
        text += " Got " + std::string(buttons[static_cast<std::size_t>(given_ - 1)]) + " at " +
                std::to_string(points_[static_cast<std::size_t>(given_ - 1)].x) + "," +
                std::to_string(points_[static_cast<std::size_t>(given_ - 1)].y) + ".";
    }
    return text + "\nClicks outside the game's window are ignored. Esc or Stop ends it, writing nothing.";
}

std::string LayoutFoundShortText(const ScreenLayout& layout, const std::string& path) {
    const LayoutRect& first = layout.areas.front();
    return "Wrote " + path + ": six scores found in a column (" + std::to_string(first.Width()) + "x" +
           std::to_string(first.Height()) + " pixels each), " +
           (layout.total ? "and a total beside them, not read." : "no total beside them.") +
           " Kestrane and this window use it from now on.";
}
