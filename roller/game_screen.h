// What Kestrane relies on in the game's ability-score screen: its titles, where
// its buttons are, and where it draws the six scores. All fixed numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "templates/pixel_block.h"

// Searched in this order; the second is the add-on's own title.
inline constexpr char GameTitle[] = "Baldur's Gate - Tales of the Sword Coast";
inline constexpr char GameTitleAddOn[] = "Tales of the Sword Coast";

// The game's window: by the player's own title when one is set, else by the
// game's own title, else by the add-on's. `findByTitle` takes a title and
// gives a window handle, null or 0 when none has it.
template <class FindByTitle>
auto FindGameWindowWith(FindByTitle&& findByTitle, const std::string& ownTitle = {}) {
    if (!ownTitle.empty()) return findByTitle(ownTitle.c_str());
    const auto game = findByTitle(GameTitle);
    return game ? game : findByTitle(GameTitleAddOn);
}

// Button points, from the outer top-left corner of the window's normal position,
// in the game's own pixels.
inline constexpr std::int32_t StoreButtonX = 223;
inline constexpr std::int32_t RecallButtonX = 320;
inline constexpr std::int32_t RerollButtonX = 415;
inline constexpr std::int32_t GameButtonY = 331;

// The tool's own stop button, from the outer top-left corner of the main window.
inline constexpr std::int32_t StopButtonPointX = 110;
inline constexpr std::int32_t StopButtonPointY = 82;

// The ability screen's own size. Every point and area here fits a client area
// of exactly this size, showing the screen pixel for pixel; a window that
// stretches, boxes or centres it shows the buttons and scores elsewhere, and
// roller/screen_placement.h finds where.
inline constexpr std::int32_t GameScreenWidth = 640;
inline constexpr std::int32_t GameScreenHeight = 480;
constexpr bool ShowsScreenPixelForPixel(std::int32_t clientWidth, std::int32_t clientHeight) {
    return clientWidth == GameScreenWidth && clientHeight == GameScreenHeight;
}

// Score areas, in the screen's own pixels (the client's, pixel for pixel): 25
// columns from ScoreAreaLeft, 12 rows from each top.
inline constexpr std::int32_t ScoreAreaLeft = 381;
inline constexpr std::int32_t ScoreAreaWidth = 25;
inline constexpr std::int32_t ScoreAreaHeight = 12;

// The game's screen order, which is also the order of AbilityScores.
enum Ability : int { Strength, Dexterity, Constitution, Intelligence, Wisdom, Charisma, AbilityCount };
inline constexpr std::array<std::int32_t, AbilityCount> ScoreAreaTops = {110, 141, 172, 203, 234, 265};

using AbilityScores = std::array<std::int32_t, AbilityCount>;

// The game's names of the abilities, in screen order.
inline constexpr std::array<const char*, AbilityCount> AbilityNames = {"Strength",     "Dexterity", "Constitution",
                                                                       "Intelligence", "Wisdom",    "Charisma"};

// The plain sum of a roll's six scores; an unmatched score (0) adds nothing.
constexpr std::int32_t RollTotalOf(const AbilityScores& scores) {
    std::int32_t total = 0;
    for (std::int32_t score : scores) total += score;
    return total;
}

// A strength that matches no template is a fighter's "18/nn": count it as 18.
inline constexpr std::int32_t UnmatchedStrengthScore = HighestScore;
constexpr void SettleUnmatchedStrength(AbilityScores& scores) {
    if (scores[Strength] == UnmatchedScore) scores[Strength] = UnmatchedStrengthScore;
}
