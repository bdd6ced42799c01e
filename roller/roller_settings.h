// What the player chose for a run of the worker. Set on the main thread before
// the worker starts and only read by it afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "roller/character_rules.h"
#include "roller/game_screen.h"

// The rest after each batch, with the pointer on Stop so that a player can
// click it: in milliseconds, set in tenths of a second.
inline constexpr std::int32_t DefaultRestMs = 2000;
inline constexpr std::int32_t LongestRestMs = 10000;
inline constexpr std::int32_t RestStepMs = 100;

struct RollerSettings {
    // Stop once a Stored roll reaches this total; 0 rolls until stopped.
    std::int32_t goalTotal = 0;
    // A roll counts only when every score meets its minimum; 0 sets none.
    AbilityScores minimums{};
    // Read each roll as soon as the game has redrawn it, rather than after the fixed waits.
    bool fastPace = false;
    // The roll log's path, appended to while rolling; empty keeps none.
    std::string logPath;
    std::int32_t restMs = DefaultRestMs;
    // The game window's caption in another release or language; empty searches
    // the game's own two titles.
    std::string gameTitle;
    // The race and class the player chose in the game a screen earlier: what
    // the game rolls, and so the odds Kestrane gives.
    Character character;

    friend bool operator==(const RollerSettings&, const RollerSettings&) = default;
};

// The goal and the minimums a player may set: a total of six scores, and one score.
inline constexpr std::int32_t LowestGoalTotal = AbilityCount * LowestScore;
inline constexpr std::int32_t HighestGoalTotal = AbilityCount * HighestScore;
inline constexpr std::int32_t NoGoal = 0;
inline constexpr std::int32_t NoMinimum = 0;

constexpr bool HasMinimums(const RollerSettings& settings) {
    for (std::int32_t minimum : settings.minimums) {
        if (minimum != NoMinimum) return true;
    }
    return false;
}

// A roll is a candidate for Store only when every score meets its minimum. The
// reader gives an unmatched strength (the game's 18/nn) as 18, so it meets 18.
constexpr bool MeetsMinimums(const AbilityScores& scores, const RollerSettings& settings) {
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // A score that could not be read may be any value, so it may meet any minimum.
        if (scores[i] != UnmatchedScore && scores[i] < settings.minimums[i]) return false;
    }
    return true;
}

// True when a Stored roll of this total ends the rolling.
constexpr bool ReachesGoal(std::int32_t storedTotal, const RollerSettings& settings) {
    return settings.goalTotal != NoGoal && storedTotal >= settings.goalTotal;
}
