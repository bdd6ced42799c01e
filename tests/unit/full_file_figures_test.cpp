#include "shell/full_file_figures.h"

#include <gtest/gtest.h>

#include <vector>

#include "roller/file_values.h"
#include "tools/template_maker/template_maker.h"

namespace {

// The table is kept with the sources; these hold it to the computation the
// template maker and the odds program make live, so it cannot drift from them.
constexpr const char* MakeItAgain =
    "the table no longer matches the count: from the source folder, run "
    "build/native/bin/full_file_figures_maker shell/full_file_figures_table.cpp";

TEST(FullFileFigures, TableHasARowForEveryCharacterTheGameAllowsAndNoOther) {
    std::size_t allowed = 0;
    for (int race = 0; race < RaceCount; ++race) {
        for (int characterClass = 0; characterClass < ClassCount; ++characterClass) {
            const Character character{static_cast<Race>(race), static_cast<CharacterClass>(characterClass)};
            const FullFileFigures* row = FullFileFiguresOf(character);
            EXPECT_EQ(row != nullptr, GameAllows(character)) << CharacterText(character);
            if (row != nullptr) ++allowed;
        }
    }
    EXPECT_EQ(FullFileFiguresCount, allowed) << MakeItAgain;
    EXPECT_EQ(FullFileFiguresCap, DefaultCollectMaxRerolls) << MakeItAgain;
}

// Counting every row takes tens of seconds (minutes under the sanitizers):
// each race's first class, and the files the rules shape most (a dwarf
// fighter's leaves out a 19 and a 2, a half-elf druid's holds no 3, a gnome
// illusionist's Intelligence starts high, an elf mage's is the one the limit
// stops most often, a paladin's minimums are the most).
TEST(FullFileFigures, RowsAreWhatTheLiveComputationGives) {
    std::vector<Character> characters = {
        {Race::Dwarf, CharacterClass::Fighter}, {Race::HalfElf, CharacterClass::Druid},
        {Race::Gnome, CharacterClass::Illusionist}, {Race::Elf, CharacterClass::Mage},
        {Race::Human, CharacterClass::Paladin},
    };
    for (int race = 0; race < RaceCount; ++race) {
        for (int characterClass = 0; characterClass < ClassCount; ++characterClass) {
            const Character character{static_cast<Race>(race), static_cast<CharacterClass>(characterClass)};
            if (!GameAllows(character)) continue;
            characters.push_back(character);
            break;
        }
    }
    for (const Character& character : characters) {
        SCOPED_TRACE(CharacterText(character));
        const FullFileFigures* row = FullFileFiguresOf(character);
        ASSERT_NE(row, nullptr);
        const CharacterFileOdds live = FullFileOddsOf(character, DefaultCollectMaxRerolls);
        EXPECT_DOUBLE_EQ(row->odds.meanRerolls, live.meanRerolls) << MakeItAgain;
        EXPECT_EQ(row->odds.percentile99Rerolls, live.percentile99Rerolls) << MakeItAgain;
        EXPECT_DOUBLE_EQ(row->odds.chanceBeyondCap, live.chanceBeyondCap) << MakeItAgain;
    }
}

TEST(FullFileFigures, LineGivesTheFiguresAndTheLimitOnlyWhereItStopsPlayers) {
    struct Case {
        Character character;
        const char* line;
    };
    const Case cases[] = {
        // The README's figures: 1,442 and 6,423; 25 s at the maker's fast pace.
        {{Race::Human, CharacterClass::Fighter},
         "A full data file: about 1,442 rerolls (25 s), 6,423 for one player in a hundred."},
        {{Race::Elf, CharacterClass::Mage},
         "A full data file: about 6,968 rerolls (2 min), 31,018 for one player in a hundred; still not full after "
         "25,000 for one player in 41."},
        // One player in 2,630 is left to the odds program.
        {{Race::Halfling, CharacterClass::Thief},
         "A full data file: about 3,284 rerolls (47 s), 14,620 for one player in a hundred."},
        {{Race::Elf, CharacterClass::Paladin}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FullFileFiguresText(c.character), c.line) << CharacterText(c.character);
    }
}

}  // namespace
