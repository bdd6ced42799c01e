#include "roller/character_rules.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace {

constexpr ScoreBounds Full{3, 18};

// From the game's own tables, with its expansion.
constexpr std::array<RaceRules, RaceCount> Races = {{
    {"human", "Human", {0, 0, 0, 0, 0, 0}, {Full, Full, Full, Full, Full, Full}},
    {"dwarf", "Dwarf", {0, 0, 1, 0, 0, -1}, {{{8, 18}, {3, 17}, {11, 18}, {3, 18}, {3, 18}, {3, 17}}}},
    {"elf", "Elf", {0, 1, -1, 0, 0, 0}, {{{3, 18}, {6, 18}, {7, 18}, {8, 18}, {3, 18}, {8, 18}}}},
    {"gnome", "Gnome", {0, 0, 0, 1, -1, 0}, {{{6, 18}, {3, 18}, {8, 18}, {6, 18}, {3, 18}, {3, 18}}}},
    {"half-elf", "Half-elf", {0, 0, 0, 0, 0, 0}, {{{3, 18}, {6, 18}, {6, 18}, {4, 18}, {3, 18}, {3, 18}}}},
    {"halfling", "Halfling", {-1, 1, 0, 0, 0, 0}, {{{7, 18}, {7, 18}, {10, 18}, {6, 18}, {3, 17}, {3, 18}}}},
}};

using Minimums = std::array<int, AbilityCount>;

// The single classes' minimums, in STR DEX CON INT WIS CHA order, from the game's own tables.
constexpr Minimums MageMinimums{0, 0, 0, 9, 0, 0};
constexpr Minimums FighterMinimums{9, 0, 0, 0, 0, 0};
constexpr Minimums ClericMinimums{0, 0, 0, 0, 9, 0};
constexpr Minimums ThiefMinimums{0, 9, 0, 0, 0, 0};
constexpr Minimums BardMinimums{0, 12, 0, 13, 0, 15};
constexpr Minimums PaladinMinimums{12, 0, 9, 0, 13, 17};
constexpr Minimums DruidMinimums{0, 0, 0, 0, 12, 15};
constexpr Minimums RangerMinimums{13, 13, 14, 0, 14, 0};

// A multi-class must meet every one of its classes: the higher minimum of each score.
constexpr Minimums Highest(std::initializer_list<Minimums> classes) {
    Minimums highest{};
    for (const Minimums& one : classes) {
        for (std::size_t i = 0; i < highest.size(); ++i) highest[i] = std::max(highest[i], one[i]);
    }
    return highest;
}

// A mage school asks one score more of a mage.
constexpr Minimums School(Ability ability, int minimum) {
    Minimums school{};
    school[static_cast<std::size_t>(ability)] = minimum;
    return Highest({MageMinimums, school});
}

constexpr std::array<ClassRules, ClassCount> Classes = {{
    {"mage", "Mage", MageMinimums, false},
    {"fighter", "Fighter", FighterMinimums, true},
    {"cleric", "Cleric", ClericMinimums, false},
    {"thief", "Thief", ThiefMinimums, false},
    {"bard", "Bard", BardMinimums, false},
    {"paladin", "Paladin", PaladinMinimums, true},
    {"druid", "Druid", DruidMinimums, false},
    {"ranger", "Ranger", RangerMinimums, true},
    {"fighter/mage", "Fighter/Mage", Highest({FighterMinimums, MageMinimums}), true},
    {"fighter/cleric", "Fighter/Cleric", Highest({FighterMinimums, ClericMinimums}), true},
    {"fighter/thief", "Fighter/Thief", Highest({FighterMinimums, ThiefMinimums}), true},
    {"fighter/druid", "Fighter/Druid", Highest({FighterMinimums, DruidMinimums}), true},
    {"cleric/mage", "Cleric/Mage", Highest({ClericMinimums, MageMinimums}), false},
    {"cleric/thief", "Cleric/Thief", Highest({ClericMinimums, ThiefMinimums}), false},
    {"mage/thief", "Mage/Thief", Highest({MageMinimums, ThiefMinimums}), false},
    {"cleric/ranger", "Cleric/Ranger", Highest({ClericMinimums, RangerMinimums}), true},
    {"fighter/mage/thief", "Fighter/Mage/Thief", Highest({FighterMinimums, MageMinimums, ThiefMinimums}), true},
    {"fighter/mage/cleric", "Fighter/Mage/Cleric", Highest({FighterMinimums, MageMinimums, ClericMinimums}), true},
    {"abjurer", "Abjurer", School(Wisdom, 15), false},
    {"conjurer", "Conjurer", School(Constitution, 15), false},
    {"diviner", "Diviner", School(Wisdom, 16), false},
    {"enchanter", "Enchanter", School(Charisma, 16), false},
    {"illusionist", "Illusionist", School(Dexterity, 16), false},
    {"invoker", "Invoker", School(Constitution, 16), false},
    {"necromancer", "Necromancer", School(Wisdom, 16), false},
    {"transmuter", "Transmuter", School(Dexterity, 15), false},
}};

std::string Folded(const std::string& text) {
    std::string folded;
    for (char c : text) {
        if (c == '-' || c == ' ' || c == '_' || c == '/') continue;
        folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

// "human, dwarf, ... and halfling".
template <class Rules>
std::string NamesOf(int count, Rules rulesOf) {
    std::string names;
    for (int i = 0; i < count; ++i) {
        if (i > 0) names += i + 1 == count ? " and " : ", ";
        names += rulesOf(i).name;
    }
    return names;
}

}  // namespace

std::string RaceNamesText() {
    return NamesOf(RaceCount, [](int i) -> const RaceRules& { return RulesOf(static_cast<Race>(i)); });
}

std::string ClassNamesText() {
    return NamesOf(ClassCount, [](int i) -> const ClassRules& { return RulesOf(static_cast<CharacterClass>(i)); });
}

const RaceRules& RulesOf(Race race) { return Races[static_cast<std::size_t>(race)]; }

bool ParseRace(const std::string& text, Race& race) {
    const std::string folded = Folded(text);
    for (std::size_t i = 0; i < Races.size(); ++i) {
        if (Folded(Races[i].name) == folded) {
            race = static_cast<Race>(i);
            return true;
        }
    }
    return false;
}

ScoreBounds ShownRange(Race race, Ability ability) {
    const RaceRules& rules = RulesOf(race);
    const auto index = static_cast<std::size_t>(ability);
    return {rules.rolledBounds[index].lowest + rules.adjustments[index],
            rules.rolledBounds[index].highest + rules.adjustments[index]};
}

const ClassRules& RulesOf(CharacterClass characterClass) {
    return Classes[static_cast<std::size_t>(characterClass)];
}

bool ParseClass(const std::string& text, CharacterClass& characterClass) {
    const std::string folded = Folded(text);
    for (std::size_t i = 0; i < Classes.size(); ++i) {
        if (Folded(Classes[i].name) == folded) {
            characterClass = static_cast<CharacterClass>(i);
            return true;
        }
    }
    return false;
}

RollRules RollRulesOf(const Character& character) {
    const RaceRules& race = RulesOf(character.race);
    const ClassRules& rules = RulesOf(character.characterClass);
    RollRules roll{race.rolledBounds, race.adjustments, rules.warrior};
    for (std::size_t i = 0; i < roll.rolled.size(); ++i) {
        roll.rolled[i].lowest = std::max(roll.rolled[i].lowest, rules.minimums[i]);
    }
    return roll;
}

RollRules PlainRollRules(bool warrior) { return {{}, {}, warrior}; }

std::array<int, AbilityCount> ShownFloors(const Character& character) {
    const RollRules roll = RollRulesOf(character);
    std::array<int, AbilityCount> floors{};
    for (std::size_t i = 0; i < floors.size(); ++i) floors[i] = roll.rolled[i].lowest + roll.adjustments[i];
    return floors;
}

std::string CharacterText(const Character& character) {
    return std::string(RulesOf(character.race).shownName) + " " + RulesOf(character.characterClass).shownName;
}

int HighestTotalOf(Race race) {
    int total = 0;
    for (int i = 0; i < AbilityCount; ++i) total += ShownRange(race, static_cast<Ability>(i)).highest;
    return total;
}
