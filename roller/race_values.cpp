#include "roller/race_values.h"

#include <cctype>

namespace {

// Ways three dice throw `total`, of 216.
int ThreeDiceWays(int total) {
    int ways = 0;
    for (int a = 1; a <= 6; ++a) {
        for (int b = 1; b <= 6; ++b) {
            const int c = total - a - b;
            ways += c >= 1 && c <= 6;
        }
    }
    return ways;
}

// The chance that `race`'s `ability` shows `value`.
double ChanceAbilityShows(Race race, Ability ability, int value) {
    const RaceRules& rules = RulesOf(race);
    const auto index = static_cast<std::size_t>(ability);
    const ScoreBounds bounds = rules.rolledBounds[index];
    const int rolled = value - rules.adjustments[index];
    if (rolled < bounds.lowest || rolled > bounds.highest) return 0;
    int within = 0;
    for (int total = bounds.lowest; total <= bounds.highest; ++total) within += ThreeDiceWays(total);
    return static_cast<double>(ThreeDiceWays(rolled)) / within;
}

std::string Lowered(const char* text) {
    std::string lowered(text);
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

}  // namespace

ScoreValueSet ValuesBeyondRange(Race race) {
    ScoreValueSet values = 0;
    for (int ability = Dexterity; ability < AbilityCount; ++ability) {
        const ScoreBounds shown = ShownRange(race, static_cast<Ability>(ability));
        for (int value = shown.lowest; value <= shown.highest; ++value) {
            if (IsExtraValue(value)) values |= ScoreValueBit(value);
        }
    }
    return values;
}

double ChanceRaceRollShows(Race race, int value) {
    double noneShows = 1;
    for (int ability = Dexterity; ability < AbilityCount; ++ability) {
        noneShows *= 1 - ChanceAbilityShows(race, static_cast<Ability>(ability), value);
    }
    return 1 - noneShows;
}

std::string WhereRaceShows(Race race, int value) {
    std::string where;
    for (int ability = Dexterity; ability < AbilityCount; ++ability) {
        if (ChanceAbilityShows(race, static_cast<Ability>(ability), value) == 0) continue;
        where += std::string(where.empty() ? "" : " or ") + AbilityNames[static_cast<std::size_t>(ability)];
    }
    if (where.empty()) return "";
    const std::string name = Lowered(RulesOf(race).shownName);
    return std::string(name == "elf" ? "an " : "a ") + name + "'s " + where;
}
