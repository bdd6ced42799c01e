// The stand-in game's rolls: dice, the kept roll, the script and the journal line.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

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

// Six scores of 3d6 each, rolled again as a set until they total at least
// MinimumRollTotal; a fighter's 18 strength gets a percentile 1..100.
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
    bool fighter = false;
    StandinRoll shown;
    StandinRoll kept;
};

// The first roll (script line 1, else a random one) is shown and kept.
void StartGame(StandinGame& game, std::vector<StandinRoll> script, std::uint32_t seed, bool fighter);
void RerollGame(StandinGame& game);  // next script line, then random rolls
void StoreGame(StandinGame& game);   // keeps the roll now shown
void RecallGame(StandinGame& game);  // shows the kept roll again

// "<event> shown s d c i w ch kept s d c i w ch", without a line break.
std::string JournalLine(const char* event, const StandinGame& game);
