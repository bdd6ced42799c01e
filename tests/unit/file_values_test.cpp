#include "roller/file_values.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "roller/roll_odds.h"
#include "tools/standin/standin_rolls.h"

namespace {

// What a walk over every roll the game can show a character finds: the
// throws of all shown rolls, and of those with each value below Strength.
struct WalkedRolls {
    std::int64_t shown = 0;
    std::array<std::int64_t, HighestRecordableScore + 1> showing{};
};

// Every set of six rolled scores, one by one, as the game rolls them from the
// race's and the class's own tables: a score 3d6 thrown again until it lies
// within the race's bounds and reaches the class minimum, the race's
// adjustment added, and a set shown under 75 thrown again. Each set weighs its
// throws: the product of each score's ways of three dice.
WalkedRolls WalkEveryRoll(const Character& character) {
    std::array<std::int64_t, 19> threeDice{};
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            for (int c = 1; c <= 6; ++c) ++threeDice[static_cast<std::size_t>(a + b + c)];
    const RaceRules& race = RulesOf(character.race);
    const ClassRules& characterClass = RulesOf(character.characterClass);
    auto takes = [&](std::size_t score, int rolled) {
        return rolled >= race.rolledBounds[score].lowest && rolled <= race.rolledBounds[score].highest &&
               rolled >= characterClass.minimums[score];
    };

    WalkedRolls walked;
    std::array<int, AbilityCount> rolled{};
    // Scores from Strength on; the innermost adds up one whole set.
    auto walk = [&](auto& self, std::size_t score, std::int64_t throws) -> void {
        if (score == rolled.size()) {
            int total = 0;
            std::uint32_t below = 0;
            for (std::size_t i = 0; i < rolled.size(); ++i) {
                const int shown = rolled[i] + race.adjustments[i];
                total += shown;
                if (i != 0) below |= std::uint32_t{1} << shown;
            }
            if (total < 75) return;
            walked.shown += throws;
            for (int value = 0; value <= HighestRecordableScore; ++value) {
                if (below & (std::uint32_t{1} << value)) walked.showing[static_cast<std::size_t>(value)] += throws;
            }
            return;
        }
        for (int value = 3; value <= 18; ++value) {
            if (!takes(score, value)) continue;
            rolled[score] = value;
            self(self, score + 1, throws * threeDice[static_cast<std::size_t>(value)]);
        }
    };
    walk(walk, 0, 1);
    return walked;
}

ScoreValueSet Values(int lowest, int highest) {
    ScoreValueSet set = 0;
    for (int value = lowest; value <= highest; ++value) set |= ScoreValueBit(value);
    return set;
}

Character CharacterNamed(const char* race, const char* characterClass) {
    Character character;
    EXPECT_TRUE(ParseRace(race, character.race)) << race;
    EXPECT_TRUE(ParseClass(characterClass, character.characterClass)) << characterClass;
    return character;
}

struct CharacterCase {
    const char* race;
    const char* characterClass;
    ScoreValueSet needed;
    const char* why;
};

// The values each character's file needs, read off the game's tables by hand.
const CharacterCase Characters[] = {
    {"human", "fighter", Values(3, 18), "every score below Strength is plain 3d6"},
    {"half-elf", "druid", Values(4, 18),
     "no 3: Dexterity and Constitution start at 6, Intelligence at 4, Wisdom 12, Charisma 15"},
    {"gnome", "cleric", Values(3, 19), "Intelligence 19; no Wisdom 2, the cleric's Wisdom is at least 9"},
    {"gnome", "fighter", Values(3, 19), "the Wisdom 2 shows, but about seven times rarer than the 3"},
    {"dwarf", "fighter", Values(3, 19), "Constitution 19; the Charisma 2 is eight times rarer than the 3"},
    {"elf", "cleric", Values(6, 19), "Constitution starts at 6 (7 less 1), the others higher; Dexterity 19"},
    {"elf", "ranger", Values(8, 19), "the 19 is five times rarer than the 18, yet shows once in 54 rolls"},
    {"halfling", "thief", Values(3, 19), "Dexterity 19"},
    {"gnome", "bard", Values(3, 19), "the Wisdom 2, once in about 1,500 rolls, is over four times rarer than the 3"},
};

TEST(FileValues, EachCharactersChanceOfEachValueIsWhatAWalkOverEveryRollCounts) {
    for (const CharacterCase& c : Characters) {
        const Character character = CharacterNamed(c.race, c.characterClass);
        const WalkedRolls walked = WalkEveryRoll(character);
        ASSERT_GT(walked.shown, 0);
        ScoreValueSet shown = 0;
        for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
            const auto count = walked.showing[static_cast<std::size_t>(value)];
            if (count > 0) shown |= ScoreValueBit(value);
            EXPECT_DOUBLE_EQ(ChanceRollShowsBelowStrength(character, value),
                             static_cast<double>(count) / static_cast<double>(walked.shown))
                << CharacterText(character) << ", value " << value;
        }
        EXPECT_EQ(ValuesShownBelowStrength(character), shown) << CharacterText(character);
    }
}

TEST(FileValues, AFileNeedsTheValuesItsCharacterShowsBelowStrengthAndNoRareTwo) {
    for (const CharacterCase& c : Characters) {
        const Character character = CharacterNamed(c.race, c.characterClass);
        EXPECT_EQ(ValuesTheFileNeeds(character), c.needed)
            << CharacterText(character) << " (" << c.why << "): needs " << ScoreValueListText(ValuesTheFileNeeds(character));
    }
}

// The line between a 19 and a 2 holds for every race and class, even those
// the game would not let a player choose: the 19s a player rolls for are all
// waited for, and no 2 is.
TEST(FileValues, EveryNineteenIsWaitedForAndNoTwoForAnyRaceAndClass) {
    for (int race = 0; race < RaceCount; ++race) {
        for (int characterClass = 0; characterClass < ClassCount; ++characterClass) {
            const Character character{static_cast<Race>(race), static_cast<CharacterClass>(characterClass)};
            const ScoreValueSet shown = ValuesShownBelowStrength(character);
            const ScoreValueSet needed = ValuesTheFileNeeds(character);
            EXPECT_EQ(needed & ~shown, 0u) << CharacterText(character) << " waits for a value it never shows";
            EXPECT_EQ(needed & AllScoreValues, shown & AllScoreValues) << CharacterText(character);
            EXPECT_EQ(HasScoreValue(needed, 19), HasScoreValue(shown, 19)) << CharacterText(character);
            EXPECT_FALSE(HasScoreValue(needed, 2)) << CharacterText(character);
        }
    }
}

TEST(FileValues, SaysWhereACharacterShowsAValue) {
    EXPECT_EQ(WhereCharacterShows(CharacterNamed("dwarf", "fighter"), 19), "a dwarf's Constitution");
    EXPECT_EQ(WhereCharacterShows(CharacterNamed("elf", "mage"), 19), "an elf's Dexterity");
    EXPECT_EQ(WhereCharacterShows(CharacterNamed("gnome", "mage"), 2), "a gnome's Wisdom");
    EXPECT_EQ(WhereCharacterShows(CharacterNamed("gnome", "cleric"), 2), "") << "a cleric's Wisdom is at least 9";
    EXPECT_EQ(WhereCharacterShows(CharacterNamed("half-elf", "druid"), 3), "");
    EXPECT_EQ(WhereCharacterShows(CharacterNamed("half-elf", "druid"), 4), "a half-elf's Intelligence");
}

// The rerolls a full file takes for a character: for plain dice and the
// sixteen values the figure the page has always shown (computed apart, with
// Strength added last); for a ranger what the stand-in's own rolls take,
// file after file; and a cap reached more often the longer files take.
TEST(FullFileOdds, AgreeWithPlainDiceAndWithTheStandinsRolls) {
    const FullFileOdds plain = RerollsToFullFile();
    const CharacterFileOdds same = FullFileOddsOf(PlainRollRules(), AllScoreValues, 25000);
    EXPECT_NEAR(same.meanRerolls / plain.meanRerolls, 1.0, 1e-6);
    EXPECT_EQ(same.percentile99Rerolls, plain.percentile99Rerolls);
    EXPECT_NEAR(same.chanceBeyondCap, ChanceFullFileNotYet(25000), 1e-9);

    const Character ranger{Race::Human, CharacterClass::Ranger};
    const CharacterFileOdds odds = FullFileOddsOf(ranger, 25000);
    std::mt19937 generator(376);
    const RollRules rules = RollRulesOf(ranger);
    const ScoreValueSet needed = ValuesTheFileNeeds(ranger);
    constexpr int Files = 3000;
    double rerolls = 0;
    long long beyondPercentile = 0;
    for (int file = 0; file < Files; ++file) {
        ScoreValueSet seen = 0;
        long long taken = -1;  // the screen before the first reroll counts
        while ((needed & ~seen) != 0) {
            const AbilityScores scores = RollAbilities(generator, rules).scores;
            for (int a = Dexterity; a < AbilityCount; ++a) seen |= ScoreValueBit(scores[static_cast<std::size_t>(a)]);
            ++taken;
        }
        rerolls += static_cast<double>(taken);
        beyondPercentile += taken > odds.percentile99Rerolls ? 1 : 0;
    }
    // The mean of 3,000 files lies within 5 % of the exact one (its spread is
    // about 1.5 %); about 30 files go beyond the percentile.
    EXPECT_NEAR(rerolls / Files / odds.meanRerolls, 1.0, 0.05);
    EXPECT_GT(beyondPercentile, 10);
    EXPECT_LT(beyondPercentile, 60);

    const CharacterFileOdds elfMage = FullFileOddsOf({Race::Elf, CharacterClass::Mage}, 25000);
    EXPECT_GT(elfMage.meanRerolls, odds.meanRerolls);
    EXPECT_GT(elfMage.chanceBeyondCap, odds.chanceBeyondCap);
}

}  // namespace

// collect's figures are the character's: its own values below Strength (a
// dwarf's 19 waited for, its 2 not; a druid's 3 never shown), and how often
// collect's limit comes first, which an elf mage's rare low values make one
// player in 41.
TEST(CollectOddsText, GivesTheCharactersValuesAndHowOftenTheLimitComesFirst) {
    const struct {
        Character character;
        std::vector<std::string> shown;
        std::vector<std::string> notShown;
        std::string limit;
    } cases[] = {
        {{Race::Dwarf, CharacterClass::Fighter},
         {"\n| 19 | ", "| needs it (a dwarf's Constitution) |", "| not waited for (a dwarf's Charisma) |"}, {}, ""},
        {{Race::HalfElf, CharacterClass::Druid}, {"For a Half-elf Druid, "}, {"\n| 3 | "}, ""},
        {{Race::Elf, CharacterClass::Mage}, {"For an Elf Mage, "}, {}, "one player in 41"},
    };
    for (const auto& c : cases) {
        const std::string text = CollectOddsText(c.character, 25000);
        SCOPED_TRACE(text);
        for (const std::string& part : c.shown) EXPECT_NE(text.find(part), std::string::npos) << part;
        for (const std::string& part : c.notShown) EXPECT_EQ(text.find(part), std::string::npos) << part;
        const CharacterFileOdds odds = FullFileOddsOf(c.character, 25000);
        if (!c.limit.empty()) {
            EXPECT_EQ(CapReachedText(odds), c.limit);
        }
        EXPECT_NE(text.find("before the file is full for " + CapReachedText(odds) + "."), std::string::npos);
        EXPECT_NE(text.find("A full file takes " + CountText(std::llround(odds.meanRerolls)) + " rerolls"),
                  std::string::npos);
    }
    EXPECT_EQ(CapReachedText({0, 0, 1e-10}), "less than one player in a billion");
}
