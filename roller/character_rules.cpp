#include "roller/character_rules.h"

#include <cctype>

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

std::string Folded(const std::string& text) {
    std::string folded;
    for (char c : text) {
        if (c == '-' || c == ' ' || c == '_') continue;
        folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

}  // namespace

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
