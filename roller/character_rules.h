// What the game's ability screen can show for the character the player chose
// a screen earlier: each race adds its adjustments after the roll and bounds
// each score before it. Shared by the stand-in's rolls, the odds and the
// template maker, so that all three agree on what a player can see.
#pragma once

#include <array>
#include <string>

#include "roller/game_screen.h"

enum class Race { Human, Dwarf, Elf, Gnome, HalfElf, Halfling };
inline constexpr int RaceCount = 6;
inline constexpr Race DefaultRace = Race::Human;

struct ScoreBounds {
    int lowest = 3;
    int highest = 18;
};

struct RaceRules {
    const char* name;  // as typed on a command line and saved: "human", "half-elf"
    const char* shownName;  // as a player reads it: "Human", "Half-elf"
    // Added after the roll, in AbilityScores order.
    std::array<int, AbilityCount> adjustments;
    // Each score is rolled again until it lies within these, before the adjustment.
    std::array<ScoreBounds, AbilityCount> rolledBounds;
};

const RaceRules& RulesOf(Race race);

// Takes a race's name in any case ("Elf", "half-elf", "halfelf"); false for any other text.
bool ParseRace(const std::string& text, Race& race);

// The lowest and highest value `race` can show for `ability`, the adjustment
// included and any class minimum left out.
ScoreBounds ShownRange(Race race, Ability ability);
