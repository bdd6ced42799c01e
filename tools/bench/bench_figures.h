// What the benchmark decides without the platform: its command line, the rolls
// it has the stand-in show, and how a set of timings is summed up and judged.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "roller/game_screen.h"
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

// The worker's fixed waits in ms, as its code spends them.
struct RollerWaits {
    double click = 0;       // inside each Recall, Reroll and Store click
    double afterRead = 0;   // after each read of a roll
    double batchStart = 0;  // after the window search and after the foreground request
    double stopPoint = 0;   // bringing the tool forward with the pointer on its stop button
    double pause = 0;       // after each batch
};

// The least time that `batches` whole batches with `stores` Store clicks among
// them can take: their waits alone. A batch is its start (waits, Recall, read),
// 100 rerolls (click, read), its end (Recall, read, stop point) and the pause.
double BatchesBoundMs(const RollerWaits& waits, int batches, int stores);
