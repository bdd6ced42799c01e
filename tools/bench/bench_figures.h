// What the benchmark decides without the platform: its command line, the rolls
// it has the stand-in show, and how a set of timings is summed up and judged.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "roller/game_screen.h"
#include "roller/roller_pace.h"
#include "templates/pixel_block.h"

inline constexpr int BenchMeasuredExitCode = 0;
inline constexpr int BenchNotMeasuredExitCode = 1;
inline constexpr int BenchBadUsageExitCode = 2;

inline constexpr int DefaultBenchClicks = 30;
inline constexpr int MaxBenchClicks = 1000;
// The end-to-end part times at least three whole batches of the real program.
inline constexpr int LeastBenchBatches = 3;
inline constexpr int MaxBenchBatches = 50;

struct BenchOptions {
    int clicks = DefaultBenchClicks;
    int batches = LeastBenchBatches;
    bool skipStop = false;
    bool helpAsked = false;
};

// Parses the arguments after the program name; on failure gives false and a
// message naming the offending argument.
bool ParseBenchOptions(const std::vector<std::string>& args, BenchOptions& options, std::string& error);

extern const char BenchUsage[];

// `count` scripted rolls in which every roll differs from the one before it in
// all six areas, so a read of the old screen can never pass for the new roll.
std::vector<AbilityScores> BenchRolls(std::size_t count);

struct TimingSummary {
    std::size_t count = 0;
    double median = 0;  // the middle sample, or the mean of the middle two
    double worst = 0;
};

TimingSummary SummarizeTimings(std::vector<double> samplesMs);

// "ok" when the figure is under the limit, else "OVER".
const char* VerdictUnder(double figureMs, double limitMs);

// "ok" when the figure reaches the floor, else "UNDER".
const char* VerdictAtLeast(double figure, double floor);

