// Figures 1 to 3: the stand-in's screen after a click, the cost of a read, and
// one reroll as the worker makes it, each timed against a scripted stand-in.
#pragma once

#include "tools/bench/bench_run.h"

namespace bench {

// From a Reroll click's release until the whole new roll is on the screen.
bool MeasureClickToScreen(const BenchGame& game, int clicks);
// ReadAbilityScores, and the capture of one roll by each way of reading.
bool MeasureReadCost(const BenchGame& game, int reads);
// ClickReroll, then ReadAbilityScores.
bool MeasureRerollCycle(const BenchGame& game, int cycles);

}  // namespace bench
