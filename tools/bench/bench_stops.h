// Figures 4 and 5: how soon a stop ends the worker, in its pause and while it
// rolls, with the real stop command on the test window's worker.
#pragma once

#include "support/roller_test_window.h"
#include "tools/bench/bench_run.h"

namespace bench {

// The real loop and stop command against a game that answers at once.
bool MeasureStopsWithInstantGame(const wintest::RollerTestWindow& tool);
// The real worker against the stand-in, stopped a few rerolls into a batch.
bool MeasureStopsWhileRolling(const wintest::RollerTestWindow& tool, const BenchGame& game);
// The real worker against the stand-in, stopped in the pause after one batch.
bool MeasureStopAfterBatch(const wintest::RollerTestWindow& tool);

}  // namespace bench
