#include "roller/file_values.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "roller/roll_odds.h"

namespace {

std::string Lowered(const char* text) {
    std::string lowered(text);
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// Whether `character`'s `ability` can show `value`: its class minimum (or its
// race's bound) up to its race's highest, plus the adjustment.
bool AbilityShows(const Character& character, Ability ability, int value) {
    const RollRules rules = RollRulesOf(character);
    const auto index = static_cast<std::size_t>(ability);
    const int rolled = value - rules.adjustments[index];
    return rolled >= rules.rolled[index].lowest && rolled <= rules.rolled[index].highest;
}

}  // namespace

double ChanceRollShowsBelowStrength(const Character& character, int value) {
    return ChanceRollShowsBelowStrength(value, RollRulesOf(character));
}

ScoreValueSet ValuesShownBelowStrength(const Character& character) {
    ScoreValueSet values = 0;
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        if (ChanceRollShowsBelowStrength(character, value) > 0) values |= ScoreValueBit(value);
    }
    return values;
}

// Where the line for the values beyond 3..18 lies. Waiting for a value costs
// rerolls; lacking it costs the rolls that show it, which Kestrane skips and
// never Stores. A value that shows no rarer than the rarest value the file
// needs anyway adds little to the file's time, while one several times rarer
// multiplies it: the dwarf fighter's Charisma 2 shows about once in 6,100
// rolls, eight times rarer than the 3 (once in 774), and the 2s of every
// character come at least 4.4 times rarer than its rarest value 3..18. A roll
// with a 2 is a poor one, so losing one in 6,000 rolls costs a player next to
// nothing. The 19s are the other way round: a roll with one is what a player
// rolls for, and for every character one shows at least once in 180 rolls
// (16 s of the template maker's normal pace); but a character whose
// values 3..18 are all common (an elf ranger's rarest, an 18, shows once in 11
// rolls) would see its 19 (once in 54) fall past a line drawn on rarity
// alone that leaves out the 2s. Hence both: no more than twice as rare as the rarest needed value,
// or at least once in 500 rolls (45 s at the normal pace), which takes in
// every 19 and no 2.
ScoreValueSet ValuesTheFileNeeds(const Character& character) {
    const ScoreValueSet shown = ValuesShownBelowStrength(character);
    const ScoreValueSet needed = shown & AllScoreValues;
    double rarest = 1;
    for (int value = LowestScore; value <= HighestScore; ++value) {
        if (HasScoreValue(needed, value)) rarest = std::min(rarest, ChanceRollShowsBelowStrength(character, value));
    }
    ScoreValueSet wanted = needed;
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        if (!HasScoreValue(shown & ExtraScoreValues, value)) continue;
        const double chance = ChanceRollShowsBelowStrength(character, value);
        if (chance * ExtraValueRarityFactor >= rarest || chance * ExtraValueRollsAlwaysWaited >= 1) {
            wanted |= ScoreValueBit(value);
        }
    }
    return wanted;
}

std::string WhereCharacterShows(const Character& character, int value) {
    std::string where;
    for (int ability = Dexterity; ability < AbilityCount; ++ability) {
        if (!AbilityShows(character, static_cast<Ability>(ability), value)) continue;
        where += std::string(where.empty() ? "" : " or ") + AbilityNames[static_cast<std::size_t>(ability)];
    }
    if (where.empty()) return "";
    const std::string name = Lowered(RulesOf(character.race).shownName);
    return std::string(name == "elf" ? "an " : "a ") + name + "'s " + where;
}

namespace {

// "3 to 18", or "3 4 7" where the values are not one run.
std::string ValuesText(ScoreValueSet values) {
    int lowest = 0;
    int highest = 0;
    std::string listed;
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        if (!HasScoreValue(values, value)) continue;
        if (lowest == 0) lowest = value;
        highest = value;
        listed += (listed.empty() ? "" : " ") + std::to_string(value);
    }
    if (lowest == 0) return "";
    const bool oneRun = values == ScoreValueBit(highest + 1) - ScoreValueBit(lowest);
    return oneRun && highest > lowest ? std::to_string(lowest) + " to " + std::to_string(highest) : listed;
}

std::string OneRollInText(const Character& character, int value) {
    return CountText(std::llround(1 / ChanceRollShowsBelowStrength(character, value)));
}

// "19 (Dexterity): 50", each value beyond 3..18 of `values` with where and how
// often it shows; "none" when there is none.
std::string BeyondText(const Character& character, ScoreValueSet values) {
    std::string text;
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        if (!HasScoreValue(values & ExtraScoreValues, value)) continue;
        const std::string where = WhereCharacterShows(character, value);
        text += (text.empty() ? "" : ", ") + std::to_string(value) + " (" + where.substr(where.find("'s ") + 3) +
                "): " + OneRollInText(character, value);
    }
    return text.empty() ? "none" : text;
}

}  // namespace

std::string FileValuesTable(const std::vector<Character>& characters) {
    std::string table = "| character | the file needs | its rarest value 3 to 18, one roll in | beyond 3 to 18, waited "
                        "for, one roll in | left out, one roll in |\n|---|---|---|---|---|\n";
    for (const Character& character : characters) {
        const ScoreValueSet needed = ValuesTheFileNeeds(character);
        int rarest = 0;
        for (int value = LowestScore; value <= HighestScore; ++value) {
            if (HasScoreValue(needed, value) &&
                (rarest == 0 || ChanceRollShowsBelowStrength(character, value) <
                                    ChanceRollShowsBelowStrength(character, rarest))) {
                rarest = value;
            }
        }
        table += "| " + CharacterText(character) + " | " + ValuesText(needed) + " | " + std::to_string(rarest) +
                 ": " + OneRollInText(character, rarest) + " | " + BeyondText(character, needed) + " | " +
                 BeyondText(character, ValuesShownBelowStrength(character) & ~needed) + " |\n";
    }
    return table;
}

namespace {

// q(S) for every subset S of `values`, indexed by the subset's bits in the
// order of `values`: the chance a shown roll avoids all of S below Strength.
std::vector<double> AvoidingChances(const std::vector<int>& values, const RollRules& rules) {
    std::vector<ScoreValueSet> subsets(std::size_t{1} << values.size());
    for (std::size_t subset = 1; subset < subsets.size(); ++subset) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (subset >> i & 1) subsets[subset] |= ScoreValueBit(values[i]);
        }
    }
    std::vector<double> chances = ChancesRollAvoidsBelowStrength(subsets, rules);
    chances[0] = 0;  // the empty set is never a term
    return chances;
}

bool OddSubset(std::size_t subset) {
    int size = 0;
    for (; subset != 0; subset &= subset - 1) ++size;
    return size % 2 == 1;
}

// P(some needed value has not shown after `rerolls` rerolls).
double NotYetChance(const std::vector<double>& avoiding, long long rerolls) {
    double chance = 0;
    for (std::size_t subset = 1; subset < avoiding.size(); ++subset) {
        const double term = std::pow(avoiding[subset], static_cast<double>(rerolls + 1));
        chance += OddSubset(subset) ? term : -term;
    }
    return std::clamp(chance, 0.0, 1.0);
}

}  // namespace

CharacterFileOdds FullFileOddsOf(const Character& character, long long cap) {
    return FullFileOddsOf(RollRulesOf(character), ValuesTheFileNeeds(character), cap);
}

CharacterFileOdds FullFileOddsOf(const RollRules& rules, ScoreValueSet needed, long long cap) {
    std::vector<int> values;
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        if (HasScoreValue(needed, value)) values.push_back(value);
    }
    const std::vector<double> avoiding = AvoidingChances(values, rules);
    CharacterFileOdds odds;
    for (std::size_t subset = 1; subset < avoiding.size(); ++subset) {
        const double term = avoiding[subset] / (1 - avoiding[subset]);
        odds.meanRerolls += OddSubset(subset) ? term : -term;
    }
    // The chance falls as rerolls grow: double a bound, then halve the gap.
    constexpr double OnePlayerInAHundred = 0.01 + 1e-12;
    long long low = 0;
    long long high = 1;
    while (NotYetChance(avoiding, high) >= OnePlayerInAHundred) high *= 2;
    while (high - low > 1) {
        const long long middle = low + (high - low) / 2;
        (NotYetChance(avoiding, middle) >= OnePlayerInAHundred ? low : high) = middle;
    }
    odds.percentile99Rerolls = high;
    odds.chanceBeyondCap = NotYetChance(avoiding, cap);
    return odds;
}

std::string CapReachedText(const CharacterFileOdds& odds) {
    const double beyond = odds.chanceBeyondCap;
    return beyond < 1e-9 ? std::string("less than one player in a billion")
                         : "one player in " + CountText(std::llround(1 / beyond));
}

std::string CollectOddsText(const Character& character, long long cap) {
    const ScoreValueSet needed = ValuesTheFileNeeds(character);
    std::string text = "For " + std::string(character.race == Race::Elf ? "an " : "a ") + CharacterText(character) +
                       ", below Strength, where the template maker learns values:\n\n"
                       "| value | chance a roll shows it | one roll in | the file |\n|---|---|---|---|\n";
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        const double chance = ChanceRollShowsBelowStrength(character, value);
        if (chance <= 0) continue;
        const std::string where = IsExtraValue(value) ? " (" + WhereCharacterShows(character, value) + ")" : "";
        text += "| " + std::to_string(value) + " | " + PercentText(chance * 100) + " | " +
                CountText(std::llround(1 / chance)) + " | " +
                (HasScoreValue(needed, value) ? "needs it" : "not waited for") + where + " |\n";
    }
    const CharacterFileOdds odds = FullFileOddsOf(character, cap);
    text += "\nA full file takes " + CountText(std::llround(odds.meanRerolls)) + " rerolls on average and " +
            CountText(odds.percentile99Rerolls) + " for one player in a hundred; `collect` reaches its limit of " +
            CountText(cap) + " rerolls before the file is full for " + CapReachedText(odds) +
            ". At each pace of the template maker:\n\n| pace | average file | one player in a hundred |\n|---|---|---|\n";
    for (const bool fast : {false, true}) {
        text += std::string(fast ? "| fast (the default where the game allows it) | "
                                 : "| normal (`--normal`, or the box ticked) | ") +
                WaitText(CollectSeconds(odds.meanRerolls, fast)) + " | " +
                WaitText(CollectSeconds(static_cast<double>(odds.percentile99Rerolls), fast)) + " |\n";
    }
    return text;
}

std::string FullFileTable(const std::vector<Character>& characters, long long cap) {
    std::string table = "| character | the file needs | a full file takes, on average | one player in a hundred | "
                        "still not full after " + CountText(cap) + " rerolls, where `collect` stops |\n"
                        "|---|---|---|---|---|\n";
    for (const Character& character : characters) {
        const CharacterFileOdds odds = FullFileOddsOf(character, cap);
        const double beyond = odds.chanceBeyondCap;
        table += "| " + CharacterText(character) + " | " + ValuesText(ValuesTheFileNeeds(character)) + " | " +
                 CountText(std::llround(odds.meanRerolls)) + " rerolls | " + CountText(odds.percentile99Rerolls) +
                 " | " + (beyond < 1e-9 ? std::string("less than one in a billion")
                                        : "one player in " + CountText(std::llround(1 / beyond))) +
                 " |\n";
    }
    return table;
}
