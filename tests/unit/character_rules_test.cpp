/*
 * Checks the class and race tables: parsing their names, the minimum of each ability, the warrior
 * flag, the roll bounds before and after a race's adjustment, which race may take which class, and
 * the character text written to and read back from the roll log. Each test parses names or walks
 * every enum value by index up to ClassCount or RaceCount. That walk assumes the values run from 0
 * without gaps.
 */
#include "roller/character_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Minimums = std::array<int, AbilityCount>;

// A multi-class takes the higher minimum of each ability and is a warrior when any part is.
// Fighter/mage is {9, 0, 0, 9, 0, 0}, and cleric/ranger equals ranger, whose minimums already
// cover the cleric's.
TEST(CharacterRules, ClassesTakeTheGamesMinimumsAndMultiClassesTheHigherOfEach) {
    const struct {
        const char* name;
        Minimums minimums;
        bool warrior;
    } cases[] = {
        {"mage", {0, 0, 0, 9, 0, 0}, false},
        {"fighter", {9, 0, 0, 0, 0, 0}, true},
        {"bard", {0, 12, 0, 13, 0, 15}, false},
        {"paladin", {12, 0, 9, 0, 13, 17}, true},
        {"ranger", {13, 13, 14, 0, 14, 0}, true},
        {"fighter/mage", {9, 0, 0, 9, 0, 0}, true},
        {"fighter/druid", {9, 0, 0, 0, 12, 15}, true},
        {"cleric/ranger", {13, 13, 14, 0, 14, 0}, true},
        {"cleric/thief", {0, 9, 0, 0, 9, 0}, false},
        {"fighter/mage/cleric", {9, 0, 0, 9, 9, 0}, true},
        {"fighter/mage/thief", {9, 9, 0, 9, 0, 0}, true},
        {"abjurer", {0, 0, 0, 9, 15, 0}, false},
        {"illusionist", {0, 16, 0, 9, 0, 0}, false},
        {"invoker", {0, 0, 16, 9, 0, 0}, false},
        {"enchanter", {0, 0, 0, 9, 0, 16}, false},
    };
    for (const auto& c : cases) {
        CharacterClass parsed{};
        ASSERT_TRUE(ParseClass(c.name, parsed)) << c.name;
        EXPECT_EQ(std::string(RulesOf(parsed).name), c.name);
        EXPECT_EQ(RulesOf(parsed).minimums, c.minimums) << c.name;
        EXPECT_EQ(RulesOf(parsed).warrior, c.warrior) << c.name;
    }
}

// Both the internal name and the shown name must parse back to their own class. Hyphens, spaces
// and capitals are accepted. An unknown word, a known class list in another order
// ("mage/fighter"), a combination that is not a class, and a race name are all refused.
TEST(CharacterRules, EveryClassAndRaceNameReadsBackAndLooseSpellingsAreTaken) {
    for (int i = 0; i < ClassCount; ++i) {
        CharacterClass parsed{};
        const auto characterClass = static_cast<CharacterClass>(i);
        ASSERT_TRUE(ParseClass(RulesOf(characterClass).name, parsed)) << RulesOf(characterClass).name;
        EXPECT_EQ(parsed, characterClass);
        ASSERT_TRUE(ParseClass(RulesOf(characterClass).shownName, parsed));
        EXPECT_EQ(parsed, characterClass);
    }
    for (int i = 0; i < RaceCount; ++i) {
        Race parsed{};
        ASSERT_TRUE(ParseRace(RulesOf(static_cast<Race>(i)).name, parsed));
        EXPECT_EQ(parsed, static_cast<Race>(i));
    }
    // A single variable for the loose spellings; each successful parse overwrites it.
    CharacterClass parsed{};
    ASSERT_TRUE(ParseClass("Fighter-Mage", parsed));
    EXPECT_EQ(parsed, CharacterClass::FighterMage);
    ASSERT_TRUE(ParseClass("CLERIC RANGER", parsed));
    EXPECT_EQ(parsed, CharacterClass::ClericRanger);
    for (const char* bad : {"", "wizard", "mage/fighter", "fighter/ranger", "elf"}) {
        EXPECT_FALSE(ParseClass(bad, parsed)) << bad;
    }
}

TEST(CharacterRules, AClassMinimumCutsTheRolledBoundsBeforeTheRacesAdjustment) {
    // A halfling thief: Dexterity is rolled from 9 (the class, above the race's
    // 7) and shows from 10 to 19; Strength keeps the race's 7..18 and shows 6..17.
    const RollRules halflingThief = RollRulesOf({Race::Halfling, CharacterClass::Thief});
    // Dexterity is rolled from the class's 9, not the race's 7, and shows up to 19, so the race
    // adds 1 after the class cut.
    EXPECT_EQ(halflingThief.rolled[Dexterity].lowest, 9);
    EXPECT_EQ(halflingThief.rolled[Dexterity].highest, 18);
    EXPECT_EQ(halflingThief.rolled[Strength].lowest, 7);
    EXPECT_FALSE(halflingThief.warrior);
    // The shown floors are the rolled lowest plus each race adjustment, in the six-ability order
    // the arrays use.
    EXPECT_EQ(ShownFloors({Race::Halfling, CharacterClass::Thief}), (Minimums{6, 10, 10, 6, 3, 3}));
    // A dwarf fighter: the race's Strength 8 gives way to the class's 9;
    // Charisma shows from 2.
    EXPECT_EQ(ShownFloors({Race::Dwarf, CharacterClass::Fighter}), (Minimums{9, 3, 12, 3, 3, 2}));
    EXPECT_TRUE(RollRulesOf({Race::Dwarf, CharacterClass::Fighter}).warrior);
    // Without a race or class: six plain 3d6.
    const RollRules plain = PlainRollRules();
    for (int i = 0; i < AbilityCount; ++i) {
        EXPECT_EQ(plain.rolled[static_cast<std::size_t>(i)].lowest, 3);
        EXPECT_EQ(plain.rolled[static_cast<std::size_t>(i)].highest, 18);
        EXPECT_EQ(plain.adjustments[static_cast<std::size_t>(i)], 0);
    }
    EXPECT_EQ(CharacterText({Race::HalfElf, CharacterClass::FighterMageCleric}), "Half-elf Fighter/Mage/Cleric");
    EXPECT_EQ(Character{}, (Character{Race::Human, CharacterClass::Fighter})) << "a human fighter unless changed";
}

// Which race may take which class: the single classes as the game's rules of
// its day give them, the multi-classes and mage schools as the game offers them.
TEST(CharacterRules, TheGameAllowsEachRaceOnlyItsOwnClasses) {
    const struct {
        const char* race;
        const char* characterClass;
        bool allowed;
    } cases[] = {
        {"human", "paladin", true},        {"elf", "paladin", false},         {"half-elf", "paladin", false},
        {"dwarf", "paladin", false},       {"human", "druid", true},          {"half-elf", "druid", true},
        {"elf", "druid", false},           {"gnome", "druid", false},         {"elf", "ranger", true},
        {"half-elf", "ranger", true},      {"dwarf", "ranger", false},        {"halfling", "ranger", false},
        {"half-elf", "bard", true},        {"elf", "bard", false},            {"gnome", "bard", false},
        {"elf", "mage", true},             {"half-elf", "mage", true},        {"dwarf", "mage", false},
        {"gnome", "mage", false},          {"halfling", "mage", false},       {"gnome", "illusionist", true},
        {"gnome", "necromancer", false},   {"human", "necromancer", true},    {"elf", "enchanter", false},
        {"half-elf", "illusionist", false}, {"human", "cleric", true},        {"dwarf", "cleric", true},
        {"gnome", "cleric", true},         {"halfling", "cleric", true},      {"half-elf", "cleric", true},
        {"elf", "cleric", false},          {"halfling", "thief", true},       {"dwarf", "fighter", true},
        {"human", "fighter/mage", false},  {"dwarf", "fighter/mage", false},  {"elf", "fighter/mage/thief", true},
        {"half-elf", "cleric/ranger", true}, {"dwarf", "cleric/ranger", false}, {"halfling", "fighter/thief", true},
        {"halfling", "fighter/cleric", false}, {"gnome", "cleric/thief", true}, {"dwarf", "fighter/cleric", true},
    };
    // Each pair is parsed from its names first; a typo in the table then fails the ASSERT rather
    // than reading as a refusal.
    for (const auto& c : cases) {
        Character character;
        ASSERT_TRUE(ParseRace(c.race, character.race) && ParseClass(c.characterClass, character.characterClass));
        EXPECT_EQ(GameAllows(character), c.allowed) << c.race << " " << c.characterClass;
    }
    // Every race may be a fighter and a thief, the first of its list; every class is some race's.
    std::array<bool, ClassCount> someRaces{};
    // Each race may be a thief, and its class list starts with fighter. Marking every listed class
    // also shows that no class is left to no race.
    for (int r = 0; r < RaceCount; ++r) {
        const auto race = static_cast<Race>(r);
        EXPECT_TRUE(GameAllows({race, CharacterClass::Thief})) << RulesOf(race).name;
        const std::vector<CharacterClass> classes = ClassesOf(race);
        ASSERT_FALSE(classes.empty());
        EXPECT_EQ(classes.front(), CharacterClass::Fighter) << RulesOf(race).name;
        for (CharacterClass one : classes) someRaces[static_cast<std::size_t>(one)] = true;
    }
    for (int i = 0; i < ClassCount; ++i) EXPECT_TRUE(someRaces[static_cast<std::size_t>(i)]) << i;
    // The refusal lists the race's classes in ClassesOf order, joined by commas and a final "or",
    // and uses "an" before a vowel, as in "an illusionist".
    EXPECT_EQ(NotAllowedText({Race::HalfElf, CharacterClass::Paladin}),
              "A half-elf cannot be a paladin: a half-elf can be a fighter, ranger, cleric, druid, mage, thief, bard, "
              "fighter/mage, fighter/cleric, fighter/thief, fighter/druid, cleric/mage, cleric/thief, mage/thief, "
              "cleric/ranger, fighter/mage/thief or fighter/mage/cleric.");
    EXPECT_EQ(NotAllowedText({Race::Halfling, CharacterClass::Illusionist}),
              "A halfling cannot be an illusionist: a halfling can be a fighter, cleric, thief or fighter/thief.");
    // Dexterity can show 19 because a race adds to it, as with the halfling thief above; no race
    // lifts Strength or Charisma past 18.
    EXPECT_EQ(HighestShownOfAnyRace(Dexterity), 19);
    EXPECT_EQ(HighestShownOfAnyRace(Strength), 18);
    EXPECT_EQ(HighestShownOfAnyRace(Charisma), 18);
}

// The roll log names each line's character as a player reads it; every
// character the game allows reads back as itself, and nothing else reads.
TEST(CharacterRules, CharacterTextReadsBackAsTheCharacter) {
    // Walks every allowed race and class pair and checks that its text parses back to that same
    // pair.
    for (int r = 0; r < RaceCount; ++r) {
        for (CharacterClass one : ClassesOf(static_cast<Race>(r))) {
            const Character character{static_cast<Race>(r), one};
            // Preset to a different character, so a parse that returns true without writing would
            // be caught.
            Character read{Race::Gnome, CharacterClass::Thief};
            EXPECT_TRUE(ParseCharacterText(CharacterText(character), read)) << CharacterText(character);
            EXPECT_EQ(read, character) << CharacterText(character);
        }
    }
    Character read;
    // The class words may be separated by spaces instead of slashes.
    EXPECT_TRUE(ParseCharacterText("half-elf fighter mage", read));
    EXPECT_EQ(read, (Character{Race::HalfElf, CharacterClass::FighterMage}));
    // A disallowed pair, a race alone, an unknown race, a multi-class the race may not take and an
    // empty string must all fail and leave the default character unchanged.
    for (const char* text : {"Elf Paladin", "Human", "Orc Fighter", "Human Fighter Mage", ""}) {
        Character untouched;
        EXPECT_FALSE(ParseCharacterText(text, untouched)) << text;
        EXPECT_EQ(untouched, Character{}) << text;
    }
}

}  // namespace
