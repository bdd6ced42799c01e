// What the game's ability screen can show for the character the player chose
// a screen earlier: each race adds its adjustments after the roll and bounds
// each score before it, and each class sets minimums below which a score is
// rolled again. Shared by the stand-in's rolls, the odds and the template
// maker, so that all of them agree on what a player can see.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "roller/game_screen.h"

enum class Race { Human, Dwarf, Elf, Gnome, HalfElf, Halfling };
inline constexpr int RaceCount = 6;
inline constexpr Race DefaultRace = Race::Human;

struct ScoreBounds {
    int lowest = 3;
    int highest = 18;

    friend bool operator==(const ScoreBounds&, const ScoreBounds&) = default;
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

// "human, dwarf, elf, gnome, half-elf and halfling": the names ParseRace takes, for messages.
std::string RaceNamesText();

// Takes a race's name in any case ("Elf", "half-elf", "halfelf"); false for any other text.
bool ParseRace(const std::string& text, Race& race);

// The lowest and highest value `race` can show for `ability`, the adjustment
// included and any class minimum left out.
ScoreBounds ShownRange(Race race, Ability ability);

// The highest value `ability` shows for any race: 19 where a race adds 1
// (an elf's or a halfling's Dexterity, a dwarf's Constitution, a gnome's
// Intelligence), else 18. The most a minimum can ask of that score.
int HighestShownOfAnyRace(Ability ability);

enum class CharacterClass {
    Mage, Fighter, Cleric, Thief, Bard, Paladin, Druid, Ranger,
    FighterMage, FighterCleric, FighterThief, FighterDruid, ClericMage, ClericThief, MageThief, ClericRanger,
    FighterMageThief, FighterMageCleric,
    Abjurer, Conjurer, Diviner, Enchanter, Illusionist, Invoker, Necromancer, Transmuter,
};
inline constexpr int ClassCount = 26;
inline constexpr CharacterClass DefaultClass = CharacterClass::Fighter;

struct ClassRules {
    const char* name;       // as typed on a command line and saved: "fighter/mage"
    const char* shownName;  // as a player reads it: "Fighter/Mage"
    // A score rolled below its minimum is rolled again, never raised; 0 sets
    // none. Compared with the roll before the race's adjustment.
    std::array<int, AbilityCount> minimums;
    // A warrior's Strength of 18 shows a percentile: "18/nn".
    bool warrior;
};

const ClassRules& RulesOf(CharacterClass characterClass);

// "mage, fighter, ... and transmuter": the names ParseClass takes, for messages.
std::string ClassNamesText();

// Takes a class's name in any case ("Fighter/Mage", "fighter-mage",
// "fightermage", "fighter mage"); false for any other text.
bool ParseClass(const std::string& text, CharacterClass& characterClass);

struct Character {
    Race race = DefaultRace;
    CharacterClass characterClass = DefaultClass;

    friend bool operator==(const Character&, const Character&) = default;
};

// How the game rolls one set for a character: each score 3d6 again and again
// until it lies within `rolled`, then `adjustments` added; a set totalling
// under 75 shown is rolled again, unseen.
struct RollRules {
    std::array<ScoreBounds, AbilityCount> rolled;
    std::array<int, AbilityCount> adjustments;
    bool warrior;
};

// The race's bounds cut at the class's minimums.
RollRules RollRulesOf(const Character& character);

// Six plain 3d6 with no race and no class: the game as first imagined, and the
// odds Kestrane gave before it knew the player's character.
RollRules PlainRollRules(bool warrior = false);

// The lowest value each score can show for `character`: its class minimum
// (or its race's lowest) plus the race's adjustment.
std::array<int, AbilityCount> ShownFloors(const Character& character);

// "Elf Fighter/Mage".
std::string CharacterText(const Character& character);

// Reads CharacterText back ("Elf Fighter/Mage", in any case): false for any
// other text and for a character the game does not allow.
bool ParseCharacterText(const std::string& text, Character& character);

// Whether the game lets a character of this race take this class (see
// character_rules.cpp for the table).
bool GameAllows(const Character& character);

// The classes `race` may take, in the order the game's class screen lists
// them: single classes, then mage schools, then multi-classes. Fighter is
// among them for every race.
std::vector<CharacterClass> ClassesOf(Race race);

// "An elf cannot be a paladin: an elf can be a fighter, ranger, mage, thief,
// fighter/mage, fighter/thief, mage/thief or fighter/mage/thief.": the one
// refusal of every program for a character the game does not allow.
std::string NotAllowedText(const Character& character);

// The highest total `race` can show: each score's highest plus its adjustment.
int HighestTotalOf(Race race);
