#include "tools/bench/bench_figures.h"

#include <algorithm>

const char BenchUsage[] =
    "usage: kestrane_bench [--clicks N] [--skip-stop]\n"
    "  --clicks N   clicks, reads and reroll cycles to time, 1..1000 (default 30)\n"
    "  --skip-stop  leave out the stop latencies (the real worker needs a batch of\n"
    "               100 rerolls before its pause, 20-40 s)\n";

namespace {

constexpr std::size_t ScoreValueCount = HighestScore - LowestScore + 1;

// Digits only, no sign or blanks, within 1..MaxBenchClicks.
bool ParseClickCount(const std::string& text, int& count) {
    if (text.empty() || text.size() > 4) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > MaxBenchClicks) return false;
    count = value;
    return true;
}

}  // namespace

bool ParseBenchOptions(const std::vector<std::string>& args, BenchOptions& options, std::string& error) {
    BenchOptions parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--clicks") {
            if (i + 1 >= args.size()) {
                error = "--clicks needs a number";
                return false;
            }
            if (!ParseClickCount(args[++i], parsed.clicks)) {
                error = "--clicks takes a whole number from 1 to 1000, not '" + args[i] + "'";
                return false;
            }
        } else if (arg == "--skip-stop") {
            parsed.skipStop = true;
        } else if (arg == "--help" || arg == "-h") {
            parsed.helpAsked = true;
        } else {
            error = "unknown argument '" + arg + "'";
            return false;
        }
    }
    options = parsed;
    return true;
}

std::vector<AbilityScores> BenchRolls(std::size_t count) {
    // Each roll steps every area by 5 through the 16 values 3..18, so no area
    // keeps its value from one roll to the next.
    std::vector<AbilityScores> rolls(count);
    for (std::size_t roll = 0; roll < count; ++roll) {
        for (std::size_t area = 0; area < rolls[roll].size(); ++area) {
            rolls[roll][area] = LowestScore + static_cast<std::int32_t>((5 * roll + 3 * area) % ScoreValueCount);
        }
    }
    return rolls;
}

TimingSummary SummarizeTimings(std::vector<double> samplesMs) {
    TimingSummary summary;
    summary.count = samplesMs.size();
    if (samplesMs.empty()) return summary;
    std::sort(samplesMs.begin(), samplesMs.end());
    const std::size_t middle = samplesMs.size() / 2;
    summary.median = samplesMs.size() % 2 ? samplesMs[middle] : (samplesMs[middle - 1] + samplesMs[middle]) / 2;
    summary.worst = samplesMs.back();
    return summary;
}

const char* VerdictUnder(double figureMs, double limitMs) { return figureMs < limitMs ? "ok" : "OVER"; }
