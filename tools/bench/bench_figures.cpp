#include "tools/bench/bench_figures.h"

#include <algorithm>
#include <random>
#include <sstream>

#include "roller/roller_loop.h"
#include "tools/standin/standin_rolls.h"

const char BenchUsage[] =
    "usage: kestrane_bench [--clicks N] [--batches N] [--skip-stop] [--skip-fast]\n"
    "                      [--decisions N | --two-part N | --paces N | --slow-paint N]\n"
    "  --clicks N   clicks, reads and reroll cycles to time, 1..1000 (default 30)\n"
    "  --batches N  whole batches of KESTRANE.EXE against the stand-in to time,\n"
    "               3..50 (default 3; about 11 s each)\n"
    "  --skip-stop  leave out the stop latencies (the real worker needs a batch of\n"
    "               100 rerolls before its pause, 20-40 s)\n"
    "  --skip-fast  leave out the fast pace's figures (about 90 s)\n"
    "  --decisions N  only count, over N rolls (1000..100000) on each stand-in\n"
    "               behaviour, the fast pace's decisions that differ from the\n"
    "               normal pace's (10000 take about 30 min in all)\n"
    "  --two-part N only time both paces, N times (1..20), on the stand-in that\n"
    "               draws Strength and Dexterity a frame before the rest (about\n"
    "               2 min each with --batches 3)\n"
    "  --paces N    only time both paces, N times (1..5), pixel for pixel, on a\n"
    "               window twice the screen's size, on one 1.5 times smoothed,\n"
    "               and on a game painting its whole window each frame (about\n"
    "               6 min each; the 2x window needs a desktop of 1300x1000)\n"
    "  --slow-paint N  as --paces N, on the game painting its whole window each\n"
    "               frame alone (about 2 min each)\n";

namespace {

constexpr std::size_t ScoreValueCount = HighestScore - LowestScore + 1;

// Digits only, no sign or blanks, within lowest..highest (at most four digits).
bool ParseCount(const std::string& text, int lowest, int highest, int& count) {
    if (text.empty() || text.size() > 6) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < lowest || value > highest) return false;
    count = value;
    return true;
}

}  // namespace

namespace {

// The number after the option at args[i], within lowest..highest; moves i onto it.
bool CountAfterOption(const std::vector<std::string>& args, std::size_t& i, int lowest, int highest, int& count,
                      std::string& error) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) {
        error = option + " needs a number";
        return false;
    }
    if (!ParseCount(args[++i], lowest, highest, count)) {
        error = option + " takes a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest) +
                ", not '" + args[i] + "'";
        return false;
    }
    return true;
}

}  // namespace

bool ParseBenchOptions(const std::vector<std::string>& args, BenchOptions& options, std::string& error) {
    BenchOptions parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool ok = true;
        if (arg == "--clicks") {
            ok = CountAfterOption(args, i, 1, MaxBenchClicks, parsed.clicks, error);
        } else if (arg == "--batches") {
            ok = CountAfterOption(args, i, LeastBenchBatches, MaxBenchBatches, parsed.batches, error);
        } else if (arg == "--skip-stop") {
            parsed.skipStop = true;
        } else if (arg == "--skip-fast") {
            parsed.skipFast = true;
        } else if (arg == "--decisions") {
            ok = CountAfterOption(args, i, LeastDecisionRolls, MaxDecisionRolls, parsed.decisionRolls, error);
        } else if (arg == "--two-part") {
            ok = CountAfterOption(args, i, 1, MaxTwoPartPasses, parsed.twoPartPasses, error);
        } else if (arg == "--paces") {
            ok = CountAfterOption(args, i, 1, MaxPacesPasses, parsed.pacesPasses, error);
        } else if (arg == "--slow-paint") {
            ok = CountAfterOption(args, i, 1, MaxPacesPasses, parsed.slowPaintPasses, error);
        } else if (arg == "--help" || arg == "-h") {
            parsed.helpAsked = true;
        } else {
            error = "unknown argument '" + arg + "'";
            ok = false;
        }
        if (!ok) return false;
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

const char* VerdictAtLeast(double figure, double floor) { return figure >= floor ? "ok" : "UNDER"; }

bool ParseMachineCpuLine(const std::string& line, MachineCpuTicks& ticks) {
    std::istringstream fields(line);
    std::string name;
    if (!(fields >> name) || name != "cpu") return false;
    MachineCpuTicks parsed;
    long long value = 0;
    int count = 0;
    while (fields >> value) {
        // Guest time, from the ninth field on, is counted in user time already.
        if (count < 8) {
            parsed.total += value;
            // The fourth and fifth fields are idle and iowait.
            if (count != 3 && count != 4) parsed.busy += value;
        }
        ++count;
    }
    if (count < 4 || !fields.eof()) return false;
    ticks = parsed;
    return true;
}

std::vector<AbilityScores> DecisionRolls(std::size_t count, std::uint32_t seed) {
    std::vector<AbilityScores> rolls = TrapRolls(BatchSize, 25);
    std::mt19937 generator(seed);
    const AbilityScores highLow{18, 18, 18, 5, 5, 5};
    const AbilityScores lowHigh{5, 5, 5, 18, 18, 18};
    for (int group = 0; rolls.size() < count; ++group) {
        for (int i = 0; i < 4; ++i) rolls.push_back(RollAbilities(generator, false).scores);
        for (const AbilityScores& roll : {highLow, lowHigh, highLow, lowHigh}) rolls.push_back(roll);
        if (group % 50 == 49) {
            // A poor roll, then one that beats any random best so far: 97 up to 107.
            AbilityScores improvement{18, 18, 18, 18, 18, 18};
            const int below = std::max(1, 11 - group / 50);
            for (int step = 0; step < below; ++step) --improvement[static_cast<std::size_t>(step % AbilityCount)];
            rolls.push_back({3, 3, 3, 3, 3, 3});
            rolls.push_back(improvement);
        }
    }
    rolls.resize(count);
    return rolls;
}

int RollsLeftInStatus(const std::string& status) {
    const std::string opening = "...Running (";
    if (status.rfind(opening, 0) != 0) return -1;
    std::size_t at = opening.size();
    while (at < status.size() && status[at] == ' ') ++at;
    int left = 0;
    const std::size_t digits = at;
    while (at < status.size() && status[at] >= '0' && status[at] <= '9') left = left * 10 + (status[at++] - '0');
    return at > digits && status.compare(at, std::string::npos, " rolls)...") == 0 ? left : -1;
}
