// What the player chose for a run of the worker. Set on the main thread before
// the worker starts and only read by it afterwards.
#pragma once

#include <cstdint>

#include "roller/game_screen.h"

struct RollerSettings {
    // Stop once a Stored roll reaches this total; 0 rolls until stopped.
    std::int32_t goalTotal = 0;
    // A roll counts only when every score meets its minimum; 0 sets none.
    AbilityScores minimums{};
    // Read each roll as soon as the game has redrawn it, rather than after the fixed waits.
    bool fastPace = false;
};
