// Finding where a re-laid ability screen draws its scores, from what the
// game's Reroll changes in the client area: decided without the platform;
// the template maker's `layout` command clicks and copies.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "templates/screen_layout.h"

// Rerolls looked at: enough that every area shows one- and two-digit values
// and a score that repeats in one roll changes in another.
inline constexpr int LayoutTeachRerolls = 12;
// Changed pixels this close (either way) belong to one area: the gap between
// two digits of a score, never the gap between two scores' fields.
inline constexpr std::int32_t LayoutJoinGap = 4;
// Pixels added around what was seen to change, so that a value's picture
// that reaches a little further than any seen while teaching still lies inside.
inline constexpr std::int32_t LayoutAreaMargin = 2;

// The pixels that differed between two copies of the client, added to `changed`
// (one byte a pixel, rows top to bottom).
void NoteChangedPixels(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after,
                       std::vector<std::uint8_t>& changed);

// The boxes around the changed pixels, pixels no further than LayoutJoinGap
// apart joined into one, ordered top to bottom (then left to right).
std::vector<LayoutRect> ChangedBoxes(const std::vector<std::uint8_t>& changed, std::int32_t width,
                                     std::int32_t height);

// The six score areas and the total, from the boxes: the six are the boxes
// that share a column (one x at which all six lie), top to bottom; a seventh
// outside that column is the total. Exactly six such boxes, and at most one
// other, or a message that says what was seen. The six are given one width
// and one height, each keeping its top, so that a value's picture is sampled
// alike in every area (one template reads it anywhere), and LayoutAreaMargin
// more on every side, within the client.
bool AreasFromBoxes(const std::vector<LayoutRect>& boxes, ScreenLayout& layout, std::string& error);

// The point lies in a client of that size, which a button's centre must.
bool PointInClient(const LayoutPoint& point, std::int32_t width, std::int32_t height);
// Why a button's point given for a client of that size cannot be one of its buttons.
std::string PointOutsideClientText(const LayoutPoint& point, std::int32_t width, std::int32_t height);

// The window's teaching: the player clicks the game's Reroll, Store and
// Recall once each, in that order, and each click's place in the game's
// client pixels becomes that button's point. A click elsewhere than in the
// game's client area is no button of its screen and is passed over.
class LayoutTeaching {
public:
    LayoutTeaching(std::int32_t clientWidth, std::int32_t clientHeight)
        : width_(clientWidth), height_(clientHeight) {}
    // Takes the click as the next button's point; false, taking nothing, when
    // it lies outside the client or every button is given.
    bool TakeClick(const LayoutPoint& point);
    bool Done() const { return given_ == 3; }
    // The layout the clicks give: the client's size and the three points.
    ScreenLayout Points() const;
    // What the window asks for next, or says once the three are given.
    std::string Prompt() const;

private:
    std::int32_t width_, height_;
    int given_ = 0;
    std::array<LayoutPoint, 3> points_{};  // Reroll, Store, Recall
};

// What `layout` prints once the file is written: the areas found, in words.
std::string LayoutFoundText(const ScreenLayout& layout, const std::string& path);
// The same, short enough for the window's status line.
std::string LayoutFoundShortText(const ScreenLayout& layout, const std::string& path);
