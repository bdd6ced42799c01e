// What the benchmark decides without the platform: its command line, the rolls
// it has the stand-in show, and how a set of timings is summed up and judged.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The fast pace's decisions are counted over this many rolls a stand-in behaviour.
inline constexpr int LeastDecisionRolls = 1000;
inline constexpr int MaxDecisionRolls = 100000;
// Passes of the two-part game's timing that --two-part asks for.
inline constexpr int MaxTwoPartPasses = 20;
// Passes of the paces' timing on scaled and slow-painting windows that --paces asks for.
inline constexpr int MaxPacesPasses = 5;

struct BenchOptions {
    int clicks = DefaultBenchClicks;
    int batches = LeastBenchBatches;
    bool skipStop = false;
    bool skipFast = false;
    int decisionRolls = 0;  // --decisions N: only count the fast pace's decisions, N rolls a behaviour
    int twoPartPasses = 0;  // --two-part N: only time both paces on the two-part game, N times
    // --paces N: only time both paces on the scaled and slow-painting windows, N times
    int pacesPasses = 0;
    // --slow-paint N: as --paces N, on the slow-painting window alone
    int slowPaintPasses = 0;
    bool helpAsked = false;
};

// Parses the arguments after the program name; on failure gives false and a
// message naming the offending argument.
bool ParseBenchOptions(const std::vector<std::string>& args, BenchOptions& options, std::string& error);

extern const char BenchUsage[];

// `count` scripted rolls in which every roll differs from the one before it in
// all six areas, so a read of the old screen can never pass for the new roll.
std::vector<AbilityScores> BenchRolls(std::size_t count);

// The script of the decision count: the trap rolls, then random rolls with
// the 108 trap among them, and now and then a poor roll followed by a real
// improvement near the top; `count` rolls, the same for a seed.
std::vector<AbilityScores> DecisionRolls(std::size_t count, std::uint32_t seed);

// The rolls left in a batch from "...Running ( N rolls)...", or -1.
int RollsLeftInStatus(const std::string& status);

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

// The whole machine's processor time, in the clock ticks of Linux's /proc/stat.
struct MachineCpuTicks {
    long long busy = 0;
    long long total = 0;
};

// The first line of /proc/stat, "cpu  user nice system idle iowait irq softirq
// steal guest guest_nice": idle and iowait are not busy, and guest time is in
// user time already. False for any other line.
bool ParseMachineCpuLine(const std::string& line, MachineCpuTicks& ticks);

