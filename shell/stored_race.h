// The player's race as Kestrane's Settings save it (RaceValueName, a name like
// "elf", under the settings key). Kestrane's first Start
// and the template maker read it to know which values beyond 3..18 the game
// can show this player.
#pragma once

#include "roller/character_rules.h"

// False when no race is saved, or the saved text names none.
bool LoadStoredRace(Race& race);
