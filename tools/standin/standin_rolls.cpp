#include "tools/standin/standin_rolls.h"

#include <utility>

namespace {

// 0..count-1, each equally likely and the same on every compiler (the standard
// distributions are not): raw values past the last whole multiple of count are drawn again.
std::uint32_t UniformBelow(std::mt19937& generator, std::uint32_t count) {
    constexpr std::uint64_t rawRange = std::uint64_t{1} << 32;
    // For count 6, 2^32 % 6 is 4, so fairLimit is 4294967292. The four highest raw values are
    // drawn again, and the rest fall evenly on 0..5.
    const std::uint64_t fairLimit = rawRange - rawRange % count;
    std::uint64_t raw = 0;
    do {
        raw = static_cast<std::uint32_t>(generator());
    } while (raw >= fairLimit);
    return static_cast<std::uint32_t>(raw % count);
}

}  // namespace

int RollDie(std::mt19937& generator) { return static_cast<int>(UniformBelow(generator, 6)) + 1; }

StandinRoll RollAbilities(std::mt19937& generator, const RollRules& rules) {
    StandinRoll roll;
    // The whole set is thrown again whenever its total is below MinimumRollTotal, not just its
    // lowest score.
    do {
        for (std::size_t i = 0; i < roll.scores.size(); ++i) {
            // Rolled again, never raised: a score below a class minimum is a new throw.
            int rolled = 0;
            do {
                rolled = RollDie(generator) + RollDie(generator) + RollDie(generator);
            } while (rolled < rules.rolled[i].lowest || rolled > rules.rolled[i].highest);
            // The adjustment is added after the range test, so the test applies to the dice alone
            // and the adjusted score may lie outside 3..18.
            roll.scores[i] = rolled + rules.adjustments[i];
        }
    } while (RollTotalOf(roll.scores) < MinimumRollTotal);

    // Percentile dice, 00 read as a hundred.
    roll.strengthPercentile =
        rules.warrior && roll.scores[Strength] == 18 ? static_cast<int>(UniformBelow(generator, 100)) + 1 : 0;
    return roll;
}

StandinRoll RollAbilities(std::mt19937& generator, bool fighter) {
    return RollAbilities(generator, PlainRollRules(fighter));
}

std::vector<AbilityScores> TrapRolls(int poorRolls, int cycles) {
    std::vector<AbilityScores> rolls;
    // Each changes all six scores, so a game that draws in parts shows them.
    for (int i = 0; i < poorRolls; ++i) {
        rolls.push_back(i % 2 == 0 ? AbilityScores{3, 3, 3, 3, 3, 4} : AbilityScores{4, 4, 4, 4, 4, 3});
    }
    const AbilityScores highLow{18, 18, 18, 5, 5, 5};
    const AbilityScores lowHigh{5, 5, 5, 18, 18, 18};
    const AbilityScores poor{3, 3, 3, 3, 3, 3};
    for (int k = 0; k < cycles; ++k) {
        AbilityScores improvement{12, 12, 12, 12, 12, 12};  // 72, then one more each round
        // For k = 7 the steps raise scores 0 to 5 and then score 0 again, giving
        // 14,13,13,13,13,13, a total of 79.
        for (int step = 0; step < k; ++step) ++improvement[static_cast<std::size_t>(step % AbilityCount)];
        for (const AbilityScores& roll : {highLow, lowHigh, highLow, lowHigh, poor, improvement, highLow, lowHigh}) {
            rolls.push_back(roll);
        }
    }
    return rolls;
}

// Gives "18/07" for 18 and 7. A percentile of 100 is written "18/00", as ParseScore reads it, and
// 0 writes the score alone.
std::string ScoreText(std::int32_t score, int percentile) {
    std::string text = std::to_string(score);
    if (percentile > 0) {
        const int shown = percentile % 100;
        text += '/';
        text += static_cast<char>('0' + shown / 10);
        text += static_cast<char>('0' + shown % 10);
    }
    return text;
}

namespace {

StandinRoll NextRoll(StandinGame& game) {
    // The script is read in order and never rewound; nextScripted counts the rolls already taken
    // from it.
    if (game.nextScripted < game.script.size()) return game.script[game.nextScripted++];
    return RollAbilities(game.generator, game.rules);
}

void AppendRoll(std::string& line, const StandinRoll& roll) {
    for (int ability = 0; ability < AbilityCount; ++ability) {
        line += ' ';
        line += ScoreText(roll.scores[static_cast<std::size_t>(ability)],
                          ability == Strength ? roll.strengthPercentile : 0);
    }
}

}  // namespace

void StartGame(StandinGame& game, std::vector<StandinRoll> script, std::uint32_t seed, const RollRules& rules) {
    game.script = std::move(script);
    game.nextScripted = 0;
    game.generator.seed(seed);
    game.rules = rules;
    game.shown = NextRoll(game);
    // The first roll is both shown and kept, so a Recall before any Store shows it again.
    game.kept = game.shown;
}

void StartGame(StandinGame& game, std::vector<StandinRoll> script, std::uint32_t seed, bool fighter) {
    StartGame(game, std::move(script), seed, PlainRollRules(fighter));
}

void RerollGame(StandinGame& game) {
    game.shown = NextRoll(game);
    game.recalledLast = false;
}
void StoreGame(StandinGame& game) {
    game.kept = game.shown;
    game.recalledLast = false;
}
void RecallGame(StandinGame& game) {
    game.shown = game.kept;
    game.recalledLast = true;
}
// True unless the last of Reroll, Store and Recall was a Recall, so only the first of consecutive
// Recalls counts.
bool FirstRecallOfBatch(const StandinGame& game) { return !game.recalledLast; }

// For example, after a Store: "Store shown 18/50 10 9 12 14 8 kept 18/50 10 9 12 14 8".
std::string JournalLine(const char* event, const StandinGame& game) {
    std::string line = event;
    line += " shown";
    AppendRoll(line, game.shown);
    line += " kept";
    AppendRoll(line, game.kept);
    return line;
}
