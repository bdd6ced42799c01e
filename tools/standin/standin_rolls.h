// The stand-in game's rolls: dice, the kept roll, the script and the journal line.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "roller/character_rules.h"
#include "roller/game_screen.h"

// Six scores in screen order, and a fighter's exceptional strength.
struct StandinRoll {
    AbilityScores scores{};
    int strengthPercentile = 0;  // 1..100 beside a strength of 18 ("18/00" is 100); 0 for none

    bool operator==(const StandinRoll&) const = default;
};

// The game rolls the whole set again while the six 3d6 total less than this.
inline constexpr std::int32_t MinimumRollTotal = 75;

// A fair die from the generator's raw output, the same on every compiler.
int RollDie(std::mt19937& generator);

// Six scores as the game rolls them under `rules`: each 3d6 again until it
// lies within its bounds, then the race's adjustment added; the set rolled
// again until it totals at least MinimumRollTotal; a warrior's 18 Strength
// gets a percentile 1..100. Plain rules roll the same dice as six bare 3d6.
StandinRoll RollAbilities(std::mt19937& generator, const RollRules& rules);
// Six plain 3d6; a fighter's 18 strength gets a percentile.
StandinRoll RollAbilities(std::mt19937& generator, bool fighter);

// Rolls that catch a torn read: `poorRolls` poor ones that keep the best low and
// change every score, so a game that draws in parts shows it, then `cycles`
// rounds of 18 18 18 5 5 5 and 5 5 5 18 18 18 (their mixed halves total 108,
// more than any real roll) and a real improvement right after a poor roll, one
// higher each round. No roll repeats the one before it.
std::vector<AbilityScores> TrapRolls(int poorRolls, int cycles);

// "7", "18", "18/05", "18/00".
std::string ScoreText(std::int32_t score, int percentile);

// What the screen shows and keeps, and where the next roll comes from.
struct StandinGame {
    std::vector<StandinRoll> script;
    std::size_t nextScripted = 0;
    std::mt19937 generator;
    RollRules rules = PlainRollRules();
    StandinRoll shown;
    StandinRoll kept;
    bool recalledLast = false;  // the last button that acted was Recall
};

// The first roll (script line 1, else a random one) is shown and kept.
void StartGame(StandinGame& game, std::vector<StandinRoll> script, std::uint32_t seed, const RollRules& rules);
void StartGame(StandinGame& game, std::vector<StandinRoll> script, std::uint32_t seed, bool fighter);
void RerollGame(StandinGame& game);  // next script line, then random rolls
void StoreGame(StandinGame& game);   // keeps the roll now shown
void RecallGame(StandinGame& game);  // shows the kept roll again
// Whether a Recall now is the first of its batch: the first of all, or the
// first since a Reroll or a Store. A Recall right after another changes
// nothing on the screen, so only this one can be seen to come late.
bool FirstRecallOfBatch(const StandinGame& game);

// "<event> shown s d c i w ch kept s d c i w ch", without a line break.
std::string JournalLine(const char* event, const StandinGame& game);
