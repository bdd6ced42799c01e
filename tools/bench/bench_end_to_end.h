// Figures 5 to 7: KESTRANE.EXE itself against the stand-in, timed from outside
// batch by batch with its memory and handles, and the template maker's collect.
#pragma once

#include <string>

namespace bench {

// Whole batches at the normal pace; gives their rate in rerolls a second.
bool MeasureEndToEnd(const std::string& dir, int batches, double& rerollsPerSecond);
// collect's rate at both paces, the normal one beside the worker's rate from MeasureEndToEnd.
bool MeasureCollect(const std::string& dir, double workerRerollsPerSecond);
// collect on the stand-in that draws in two parts: pictures recorded from a torn read.
bool MeasureCollectOnTwoPartGame(const std::string& dir);

}  // namespace bench
