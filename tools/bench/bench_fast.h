// Figures 8 to 11 and 13: KESTRANE.EXE --fast against the stand-in: its rate end to
// end and its CPU, its reroll cycle on a frame timer, and the count of its
// decisions that differ from the normal pace's.
#pragma once

#include <string>

namespace bench {

// Whole batches after the learning one, against the normal pace's rate; gives
// the fast pace's rate with the default rest.
bool MeasureFastEndToEnd(const std::string& dir, int batches, double normalRate, double& fastRate);
// The same with a rest of 0.5 s, against the fast pace's rate with the default rest.
bool MeasureFastShortRest(const std::string& dir, int batches, double defaultRestRate);
bool MeasureFastCycleOnFrameTimer(const std::string& dir);
// --decisions N: N rolls on each of the stand-in's behaviours; the exit code.
int CountDecisions(const std::string& dir, int rolls);
// `passes` times: the fast pace's rate over `batches` batches after the
// learning one against the normal pace's on the same game drawing in two
// parts, and whether the game's record of the fast run is exact.
bool MeasureFastOnTwoPartGame(const std::string& dir, int batches, int passes);
// `passes` times: both paces' rates over `batches` batches after the first,
// pixel for pixel, on scaled windows and on a game whose every paint is slow,
// each beside the pixel-for-pixel figures, and whether the fast run is exact;
// `slowPaintOnly`: on the slow-painting game alone.
bool MeasurePacesOnScaledAndSlowGames(const std::string& dir, int batches, int passes, bool slowPaintOnly = false);

}  // namespace bench
