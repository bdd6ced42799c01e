// Figures 5 to 7: KESTRANE.EXE itself against the stand-in, timed from outside
// batch by batch with its memory and handles, and the template maker's collect.
#pragma once

#include <string>

namespace bench {

// Whole batches at the normal pace; gives their rate in rerolls a second.
bool MeasureEndToEnd(const std::string& dir, int batches, double& rerollsPerSecond);
// Whole batches at the normal pace against stand-ins that draw late (every
// redraw 65 ms after the click; the lower four scores 30 ms after the first
// two): the decisions against the rules, the game's rerolls against
// Kestrane's, the time against the bound and against `normalRate` (MeasureEndToEnd's).
bool MeasureNormalPaceOnLateGames(const std::string& dir, int batches, double normalRate);
// collect's rate at both paces, the normal one beside the worker's rate from MeasureEndToEnd.
bool MeasureCollect(const std::string& dir, double workerRerollsPerSecond);
// collect on the stand-in that draws in two parts: pictures recorded from a torn read.
bool MeasureCollectOnTwoPartGame(const std::string& dir);

}  // namespace bench
