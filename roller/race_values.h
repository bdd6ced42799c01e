// The values beyond 3..18 a race can show below Strength: the template maker
// waits for them before it calls a file complete, and Kestrane's first Start
// names those its file lacks.
#pragma once

#include <string>

#include "roller/character_rules.h"
#include "templates/pixel_block.h"

// The values beyond 3..18 that `race` can show in the five areas below Strength: an elf's 19.
ScoreValueSet ValuesBeyondRange(Race race);

// About how often a roll of `race` shows `value` in one of the five areas
// below Strength, each score rolled within its race's bounds and adjusted
// (the game's unseen reroll of a total under 75 left out).
double ChanceRaceRollShows(Race race, int value);

// "an elf's Dexterity": where `race` can show `value` below Strength, for the
// messages; empty when it cannot.
std::string WhereRaceShows(Race race, int value);
