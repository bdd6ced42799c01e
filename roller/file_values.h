// The values a template file needs for the player's character: those the
// character can show in the five scores below Strength, where the template
// maker learns them. The template maker waits for them before it calls a file
// complete, and Kestrane's first Start names those its file lacks.
#pragma once

#include <string>
#include <vector>

#include "roller/character_rules.h"
#include "templates/pixel_block.h"

// About how often a roll the game shows `character` has `value` in one of the
// five scores below Strength (race limits, class minimums, the race's
// adjustment and the game's reroll of a total under 75 all counted); 0 where
// none of them can show it.
double ChanceRollShowsBelowStrength(const Character& character, int value);

// Every value 1..25 that `character` can show below Strength.
ScoreValueSet ValuesShownBelowStrength(const Character& character);

// A value beyond 3..18 is waited for only when it is at most this many times
// rarer than the rarest value 3..18 the character needs anyway...
inline constexpr double ExtraValueRarityFactor = 2;
// ...or at least once in this many rolls.
inline constexpr double ExtraValueRollsAlwaysWaited = 500;

// What a file complete for `character` holds: every value 3..18 the character
// shows below Strength, and those beyond 3..18 it shows there that are not
// much rarer than the rarest of them (see file_values.cpp for the line).
ScoreValueSet ValuesTheFileNeeds(const Character& character);

// "a dwarf's Constitution": where `character` can show `value` below
// Strength, for the messages; empty when it cannot.
std::string WhereCharacterShows(const Character& character, int value);

// Rerolls until every value the file needs for `character` has shown in the
// five areas below Strength, the screen before the first reroll counting as
// seen, under the game's rules for the character: computed exactly by
// inclusion-exclusion over the sets of needed values a roll avoids, as
// RerollsToFullFile() does for plain dice (see roll_odds.h).
struct CharacterFileOdds {
    double meanRerolls = 0;
    long long percentile99Rerolls = 0;
    double chanceBeyondCap = 0;  // that the file is still not full after `cap` rerolls
};
CharacterFileOdds FullFileOddsOf(const Character& character, long long cap);
// The same for any rules and set of values the file needs.
CharacterFileOdds FullFileOddsOf(const RollRules& rules, ScoreValueSet needed, long long cap);

// The table of the README, a line per character: the values its file needs,
// the rerolls a full file takes on average and for one player in a hundred,
// and how often collect's `cap` is reached before it.
std::string FullFileTable(const std::vector<Character>& characters, long long cap);

// How often collect's `cap` is reached for a file begun from nothing:
// "one player in 41", or "less than one player in a billion".
std::string CapReachedText(const CharacterFileOdds& odds);

// What `KESTRANE-ODDS.EXE collect` prints (docs/odds.md shows the human
// fighter's): for each value `character` shows below Strength, the chance a
// roll shows it there and whether the file waits for it; then the rerolls a
// full file takes on average and for one player in a hundred, how often
// collect's `cap` is reached, and how long a file takes at each pace of the
// template maker.
std::string CollectOddsText(const Character& character, long long cap);

// The table of docs/template-maker.md, a line per character: the values its
// file needs, the rarest of them, and the values beyond 3..18 below Strength
// waited for and left out, each with one roll in how many shows it.
std::string FileValuesTable(const std::vector<Character>& characters);
