#include "roller/character_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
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

// Which race may take which class, as the game's race and class screens
// allow, following the second-edition rules of its day:
//   human     every single class and every mage school; no multi-class
//   dwarf     fighter, cleric, thief; fighter/cleric, fighter/thief
//   elf       fighter, ranger, mage, thief; fighter/mage, fighter/thief,
//             mage/thief, fighter/mage/thief (the game keeps elves out of
//             the single-class cleric)
//   gnome     fighter, cleric, thief, illusionist (a gnome's only mage: a
//             gnome mage is refused); fighter/cleric, fighter/thief, cleric/thief
//   half-elf  fighter, ranger, cleric, druid, mage, thief, bard; every
//             multi-class this program knows
//   halfling  fighter, cleric, thief; fighter/thief
// Not yet checked on the game's own screens, so the first places to look if a
// player finds the game allowing more or less: the half-elf's cleric/thief
// (the printed rules of the day leave it out), the mage schools kept to humans
// (those rules also let elves and half-elves take a few), and the gnome's
// multi-classes with an illusionist, which this program does not know at all.
using C = CharacterClass;
using ClassList = std::initializer_list<CharacterClass>;

// The class screen's order: single classes, mage schools, multi-classes.
constexpr CharacterClass ScreenOrder[ClassCount] = {
    C::Fighter,      C::Ranger,        C::Paladin,     C::Cleric,      C::Druid,       C::Mage,
    C::Thief,        C::Bard,          C::Abjurer,     C::Conjurer,    C::Diviner,     C::Enchanter,
    C::Illusionist,  C::Invoker,       C::Necromancer, C::Transmuter,  C::FighterMage, C::FighterCleric,
    C::FighterThief, C::FighterDruid,  C::ClericMage,  C::ClericThief, C::MageThief,   C::ClericRanger,
    C::FighterMageThief, C::FighterMageCleric,
};

using ClassSet = std::uint32_t;
static_assert(ClassCount <= 32, "a class is one bit of a ClassSet");

constexpr ClassSet SetOf(ClassList classes) {
    ClassSet set = 0;
    for (CharacterClass one : classes) set |= ClassSet{1} << static_cast<int>(one);
    return set;
}

constexpr ClassSet SingleClasses =
    SetOf({C::Fighter, C::Ranger, C::Paladin, C::Cleric, C::Druid, C::Mage, C::Thief, C::Bard});
constexpr ClassSet MageSchools = SetOf({C::Abjurer, C::Conjurer, C::Diviner, C::Enchanter, C::Illusionist,
                                        C::Invoker, C::Necromancer, C::Transmuter});
constexpr ClassSet MultiClasses =
    SetOf({C::FighterMage, C::FighterCleric, C::FighterThief, C::FighterDruid, C::ClericMage, C::ClericThief,
           C::MageThief, C::ClericRanger, C::FighterMageThief, C::FighterMageCleric});

// In Race order.
constexpr std::array<ClassSet, RaceCount> AllowedClasses = {
    SingleClasses | MageSchools,
    SetOf({C::Fighter, C::Cleric, C::Thief, C::FighterCleric, C::FighterThief}),
    SetOf({C::Fighter, C::Ranger, C::Mage, C::Thief, C::FighterMage, C::FighterThief, C::MageThief,
           C::FighterMageThief}),
    SetOf({C::Fighter, C::Cleric, C::Thief, C::Illusionist, C::FighterCleric, C::FighterThief, C::ClericThief}),
    (SingleClasses & ~SetOf({C::Paladin})) | MultiClasses,
    SetOf({C::Fighter, C::Cleric, C::Thief, C::FighterThief}),
};

// "an elf", "a fighter/mage": the lower-case name with its article.
std::string WithArticle(const char* name) {
    const bool vowel = std::string("aeiou").find(name[0]) != std::string::npos;
    return std::string(vowel ? "an " : "a ") + name;
}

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

int HighestShownOfAnyRace(Ability ability) {
    int highest = 0;
    for (int race = 0; race < RaceCount; ++race) {
        highest = std::max(highest, ShownRange(static_cast<Race>(race), ability).highest);
    }
    return highest;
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

bool ParseCharacterText(const std::string& text, Character& character) {
    // No race's name holds a space; a class's may ("fighter mage" is read too).
    const std::size_t space = text.find(' ');
    if (space == std::string::npos) return false;
    Character read;
    if (!ParseRace(text.substr(0, space), read.race) || !ParseClass(text.substr(space + 1), read.characterClass) ||
        !GameAllows(read)) {
        return false;
    }
    character = read;
    return true;
}

bool GameAllows(const Character& character) {
    const ClassSet allowed = AllowedClasses[static_cast<std::size_t>(character.race)];
    return (allowed >> static_cast<int>(character.characterClass) & 1) != 0;
}

std::vector<CharacterClass> ClassesOf(Race race) {
    std::vector<CharacterClass> classes;
    for (CharacterClass one : ScreenOrder) {
        if (GameAllows({race, one})) classes.push_back(one);
    }
    return classes;
}

std::string NotAllowedText(const Character& character) {
    const std::string race = WithArticle(RulesOf(character.race).name);
    std::string text = race + " cannot be " + WithArticle(RulesOf(character.characterClass).name) + ": " + race +
                       " can be ";
    const std::vector<CharacterClass> classes = ClassesOf(character.race);
    for (std::size_t i = 0; i < classes.size(); ++i) {
        if (i > 0) text += i + 1 == classes.size() ? " or " : ", ";
        text += i == 0 ? WithArticle(RulesOf(classes[i]).name) : RulesOf(classes[i]).name;
    }
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ".";
}

int HighestTotalOf(Race race) {
    int total = 0;
    for (int i = 0; i < AbilityCount; ++i) total += ShownRange(race, static_cast<Ability>(i)).highest;
    return total;
}
