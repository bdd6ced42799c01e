#include "tools/bench/bench_fast.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/control_ids.h"
#include "roller/roller_loop.h"
#include "shell/settings_options.h"
#include "support/kestrane_driver.h"
#include "support/wine_test_support.h"
#include "tools/bench/bench_figures.h"
#include "tools/bench/bench_run.h"
#include "tools/soak/soak_checks.h"
#include "tools/standin/standin_journal.h"

namespace bench {

namespace {

constexpr double FastSpeedupTarget = 3;     // the fast pace, end to end, against the normal
constexpr double FastRateTarget = 27;       // rerolls a second, pause included
constexpr double FrameTimerMs = 33;         // the stand-in's slow-game frame timer
constexpr double FrameCycleSlackMs = 5;     // a fast reroll within this of the frame timer
// Bounds both FastRun's wait for the fast caption and the first pause of TimeBatchesAfterTheFirst;
// the learning batch runs at the normal pace, so it has to fit in this time.
constexpr auto LearningTimeout = 60s;       // the first batch, at the normal pace
constexpr std::int32_t ShortRestMs = 500;   // the shortest rest the bench shows beside the default one
constexpr double ShortRestSpeedupTarget = 1.5;  // the fast pace with that rest, against the default rest
// The fast pace on a game that draws in two parts, against the normal pace on it.
constexpr double TwoPartSpeedTarget = 1.3;
// The fast pace on a game painting its whole window each frame, against the normal pace on it.
constexpr double SlowPaintSpeedTarget = 1.25;
// A window twice the 640x480 screen's size, with its frame, and the stand-in's place.
constexpr LONG LargeDesktopWidth = 1300;
constexpr LONG LargeDesktopHeight = 1000;

// Sums the process's kernel and user time; -1 when GetProcessTimes fails.
double CpuMsOf(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
    const auto ticks = [](const FILETIME& time) {
        // ULARGE_INTEGER joins the low and high halves into one 64-bit count of 100 ns ticks.
        return static_cast<double>(ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart);
    };
    // 10000 ticks of 100 ns make a millisecond, e.g. 25,000,000 ticks give 2500 ms.
    return (ticks(kernel) + ticks(user)) / 10000;  // 100 ns ticks
}

// The default rest adds nothing to the fast option; any other rest appends the rest option and its
// field text, e.g. 500 ms gives the fast option, then RestOption and RestFieldText(500).
std::string FastOptions(std::int32_t restMs) {
    return std::string(FastPaceOption) +
           (restMs == DefaultRestMs ? "" : std::string(" ") + RestOption + " " + RestFieldText(restMs));
}

// KESTRANE.EXE --fast against a stand-in, started and past its learning batch.
class FastRun {
public:
    FastRun(const std::string& dir, const std::string& standinOptions, const std::string& journal,
            std::int32_t restMs = DefaultRestMs)
        : journal_(journal), restMs_(restMs), game_(standinOptions + " --journal " + standin::Quoted(journal), dir),
          kestrane_(dir, FastOptions(restMs)) {
        // If either process failed to come up, fast_ stays false and process_ stays empty, and
        // every caller checks fast() before timing anything.
        if (!game_.ready() || !kestrane_.window()) return;
        // Opened with query rights so CpuMsOf can read this process's times at each pause mark.
        process_.reset(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, kestrane_.id()));
        wintest::PressButton(kestrane_.Control(IDC_START));
        // Waits for the part of the caption before the odds to show the fast pace's label; it only
        // appears once the learning batch is done.
        fast_ = wintest::WaitUntil([&] { return wintest::CaptionBeforeOdds(kestrane_.window()) == PaceCaptionText(PaceShown::Fast); }, LearningTimeout);
    }
    // Stops the roller, gives it up to 10 s to report Stopped, then closes Kestrane before the
    // game it reads from.
    ~FastRun() {
        wintest::PressButton(kestrane_.Control(IDC_STOP));
        wintest::WaitUntil([&] { return kestrane_.Text(IDC_STATUS) == "...Stopped..."; }, 10s);
        kestrane_.Close();
        game_.Close();
    }
    // Copying is deleted: a copy would stop and close the same two processes a second time in its
    // destructor.
    FastRun(const FastRun&) = delete;
    FastRun& operator=(const FastRun&) = delete;

    // Fast from the second batch on; else why not.
    bool fast() const { return fast_; }
    std::string Caption() const { return wintest::WindowText(kestrane_.window()); }
    std::string Status() const { return kestrane_.Text(IDC_STATUS); }
    // Owned by process_; valid only while this FastRun lives.
    HANDLE process() const { return process_.get(); }
    const std::string& journal() const { return journal_; }
    std::int32_t restMs() const { return restMs_; }

private:
    std::string journal_;
    std::int32_t restMs_;
    standin::StandinGame game_;
    wintest::KestraneProcess kestrane_;
    UniqueHandle process_;
    bool fast_ = false;
};

// The whole machine's processor time, under Wine, where Linux's /proc is on
// drive Z: the game, wineserver and the X server work for each copy too, and
// their time is not Kestrane's. False on Windows.
bool ReadMachineCpu(MachineCpuTicks& ticks) {
    // Under Wine, drive Z: maps the Linux root, so this opens the kernel's /proc/stat; on Windows
    // the open fails and the function returns false.
    std::FILE* file = std::fopen("Z:\\proc\\stat", "r");
    if (!file) return false;
    char line[512] = {};
    // Only the first line is read; it is the one handed to ParseMachineCpuLine.
    const bool read = std::fgets(line, sizeof(line), file) != nullptr;
    std::fclose(file);
    std::string text = read ? line : "";
    // The trailing newline from fgets is removed before parsing; a failed read leaves the text
    // empty and the result false.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return read && ParseMachineCpuLine(text, ticks);
}

// A snapshot taken at the start of one pause; the difference between two marks gives the time,
// journal records, process CPU and machine ticks of the batches between them.
struct PauseMark {
    Clock::time_point at;
    std::size_t records = 0;
    double cpuMs = 0;
    bool machineKnown = false;
    MachineCpuTicks machine;
};

// The next `count` starts of a pause, as MeasureEndToEnd sees them.
std::vector<PauseMark> NextPauses(const FastRun& run, int count) {
    // The exact status text Kestrane shows while pausing for this run's rest.
    const std::string pausing = PausingStatusText(PauseSecondsShown(run.restMs()));
    std::vector<PauseMark> marks;
    // Starting from the current state means a pause already under way is not counted; only a fresh
    // change into pausing makes a mark, so each mark is a pause's start.
    bool wasPausing = run.Status() == pausing;
    auto deadline = Clock::now() + BatchCycleTimeout;
    while (marks.size() < static_cast<std::size_t>(count) && Clock::now() < deadline) {
        const bool isPausing = run.Status() == pausing;
        if (isPausing && !wasPausing) {
            PauseMark mark;
            mark.at = Clock::now();
            mark.records = standin::ReadJournal(run.journal()).size();
            mark.cpuMs = CpuMsOf(run.process());
            mark.machineKnown = ReadMachineCpu(mark.machine);
            marks.push_back(mark);
            // Every mark pushes the deadline out by one batch cycle, so a run that stalls between
            // pauses ends the loop with fewer marks than asked for.
            deadline = marks.back().at + BatchCycleTimeout;
        }
        wasPausing = isPausing;
        // Polling means each mark is late by up to StatusPollMs from the real start of its pause.
        Sleep(StatusPollMs);
    }
    return marks;
}

// Whole batches of a fast run, timed pause to pause.
struct FastBatches {
    std::vector<PauseMark> marks;
    std::vector<standin::JournalRecord> records;
    JournalCounts counts;
    double elapsedMs = 0;
    double rate = 0;  // rerolls a second, rests included
};

// False, with the figure's NOT MEASURED line printed, when the run did not go
// fast or did not reach its pauses.
bool TimeFastBatches(const FastRun& run, int batches, const std::string& figure, FastBatches& timed) {
    if (!run.fast()) {
        PrintLine(figure + ": NOT MEASURED: the run did not go fast (caption '" + run.Caption() + "')");
        return false;
    }
    // One more pause than batches bounds that many whole batches, e.g. 5 batches need 6 marks and
    // 5 intervals.
    timed.marks = NextPauses(run, batches + 1);
    if (timed.marks.size() < static_cast<std::size_t>(batches) + 1) {
        PrintLine(figure + ": NOT MEASURED: only " + std::to_string(timed.marks.size()) + " pauses seen");
        return false;
    }
    timed.records = standin::ReadJournal(run.journal());
    // Only the journal records written between the first and last mark are counted, so the
    // learning batch and the unfinished batch are left out.
    timed.counts = CountBetween(timed.records, timed.marks.front().records, timed.marks.back().records);
    timed.elapsedMs = MillisecondsBetween(timed.marks.front().at, timed.marks.back().at);
    // Elapsed time includes the rests, e.g. 500 rerolls over 20,000 ms give 25 rerolls a second.
    timed.rate = timed.counts.rerolls / (timed.elapsedMs / 1000);
    return true;
}

struct SlowGame {
    const char* name;
    const char* options;
    // The learning batch alternates rolls that change both of the game's
    // parts, the rolls that once kept such a game at the normal pace.
    bool learnOnBothParts = false;
};
// TwoPartGame below copies the entry at index 4, so reordering these changes which game it is.
constexpr SlowGame SlowGames[] = {
    {"drawing at once", ""},
    {"a 33 ms frame timer", "--frame-ms 33"},
    {"a 16 ms frame timer, the scores in two parts a frame apart", "--frame-ms 16 --split"},
    {"a 10 ms frame timer, a frame late, in two parts", "--frame-ms 10 --late-frames 1 --split"},
    {"a 15 ms frame timer, Strength and Dexterity a frame before the other four", "--frame-ms 15 --split-after 2",
     true},
    {"the same, every 130th reroll five frames late",
     "--frame-ms 15 --split-after 2 --late-frames 5 --late-every 130", true},
};

// Both totals stay below the first improvement of the trap rolls that follow.
std::vector<AbilityScores> DecisionRollsFor(const SlowGame& slow, std::size_t count) {
    // Games that do not learn on both parts take DecisionRolls as they are.
    std::vector<AbilityScores> rolls = DecisionRolls(count, 19);
    if (!slow.learnOnBothParts) return rolls;
    const AbilityScores firstPartHigh{18, 18, 4, 4, 4, 4};
    const AbilityScores secondPartHigh{4, 4, 14, 14, 14, 14};
    // Only the first batch is replaced: even rolls raise the first two scores (18, 18 and four 4s,
    // a total of 52), odd ones the other four (two 4s and four 14s, a total of 64), so every roll
    // changes every score of one part.
    for (std::size_t i = 0; i < static_cast<std::size_t>(BatchSize) && i < rolls.size(); ++i) {
        rolls[i] = i % 2 == 0 ? firstPartHigh : secondPartHigh;
    }
    return rolls;
}

// Whole batches in the game's record whose reroll count is not Kestrane's
// batch size: a roll the game made that Kestrane never counted, or the reverse.
int BatchesOffSize(const std::vector<standin::JournalRecord>& records) {
    // One reroll count for each stretch between recalls in the journal.
    const std::vector<int> counts = standin::RerollsBetweenRecalls(records);
    if (counts.size() < 2) return 0;
    // The last count is left out, as it belongs to the batch still rolling when the run stopped;
    // with fewer than two counts there is no whole batch and the result is 0.
    return static_cast<int>(std::count_if(counts.begin(), counts.end() - 1, [](int n) { return n != BatchSize; }));
}

// Whole batches of one run against a stand-in, timed from the pause after
// the first batch (the learning one at the fast pace) to the pause after the
// batch `batches` later; false when the run did not get that far.
struct PacedBatches {
    // True only when batches + 1 pauses were seen and the rate was worked out.
    bool timed = false;
    std::string caption;  // at the end of the timed batches
    std::string status;   // the same
    double rate = 0;      // rerolls a second, rests included
    std::vector<standin::JournalRecord> records;
    JournalCounts counts;
};

PacedBatches TimeBatchesAfterTheFirst(const std::string& dir, const std::string& standinOptions,
                                      const std::string& journal, const std::string& kestraneOptions, int batches) {
    PacedBatches paced;
    standin::StandinGame game(standinOptions + " --journal " + standin::Quoted(journal), dir);
    wintest::KestraneProcess kestrane(dir, kestraneOptions);
    if (!game.ready() || !kestrane.window()) return paced;
    wintest::PressButton(kestrane.Control(IDC_START));
    // No rest option is passed through kestraneOptions here, so the default rest's pause text is
    // the one to watch.
    const std::string pausing = PausingStatusText(PauseSecondsShown(DefaultRestMs));
    std::vector<std::pair<Clock::time_point, std::size_t>> pauses;
    // Starts false because the run has only just started; the first pause seen marks the end of
    // the first batch.
    bool wasPausing = false;
    // The first wait covers the first batch, learning included at the fast pace; each pause then
    // allows one batch cycle for the next.
    auto deadline = Clock::now() + LearningTimeout;
    while (pauses.size() < static_cast<std::size_t>(batches) + 1 && Clock::now() < deadline) {
        const bool isPausing = kestrane.Text(IDC_STATUS) == pausing;
        if (isPausing && !wasPausing) {
            pauses.emplace_back(Clock::now(), standin::ReadJournal(journal).size());
            deadline = pauses.back().first + BatchCycleTimeout;
        }
        wasPausing = isPausing;
        Sleep(StatusPollMs);
    }
    // Read before Stop so they show where the run stood at the last timed pause, or where it
    // stalled.
    paced.caption = wintest::WindowText(kestrane.window());
    paced.status = kestrane.Text(IDC_STATUS);
    wintest::PressButton(kestrane.Control(IDC_STOP));
    wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS) == "...Stopped..."; }, 10s);
    kestrane.Close();
    game.Close();
    // A short run returns timed false with its caption and status still filled in for the caller's
    // NOT MEASURED line.
    if (pauses.size() < static_cast<std::size_t>(batches) + 1) return paced;
    paced.records = standin::ReadJournal(journal);
    paced.counts = CountBetween(paced.records, pauses.front().second, pauses.back().second);
    // The span from the pause after batch 1 to the pause after batch batches + 1, rests included,
    // as in TimeFastBatches.
    paced.rate = paced.counts.rerolls / (MillisecondsBetween(pauses.front().first, pauses.back().first) / 1000);
    paced.timed = true;
    return paced;
}

// The game players met drawing in two parts: Strength and Dexterity a 15 ms
// frame before the other four, with a learning batch whose every roll changes
// every score of both parts.
constexpr SlowGame TwoPartGame = SlowGames[4];

}  // namespace

bool MeasureFastEndToEnd(const std::string& dir, int batches, double normalRate, double& fastRate) {
    PrintLine("  (KESTRANE.EXE --fast: a first batch at the normal pace to learn the redraw, then " +
              std::to_string(batches) + " batches timed)");
    FastRun run(dir, "--seed 7", dir + "\\journal-fast.txt");
    FastBatches timed;
    if (!TimeFastBatches(run, batches, "8 fast pace end to end", timed)) return false;
    const std::vector<PauseMark>& marks = timed.marks;
    const JournalCounts& counts = timed.counts;
    const double elapsedMs = timed.elapsedMs;
    const double rate = timed.rate;
    // fastRate is written only once timing has succeeded.
    fastRate = rate;
    const double cpuMs = marks.back().cpuMs - marks.front().cpuMs;
    // Each interval between marks holds one rest, so with a 500 ms rest 5 batches hold 2500 ms of
    // pausing.
    const double pausesMs = batches * static_cast<double>(run.restMs());
    const JournalCheck check = CheckJournal(timed.records);
    char line[640];
    std::snprintf(line, sizeof(line),
                  "8 fast pace end to end, KESTRANE.EXE --fast against the stand-in drawing at once, %d whole "
                  "batches after the learning one (pause to pause): %d rerolls in %.2f s = %.2f rerolls/s, %.2fx the "
                  "normal pace's %.2f | target at least %.0fx and %.0f/s: %s, %s",
                  batches, counts.rerolls, elapsedMs / 1000, rate, rate / normalRate, normalRate, FastSpeedupTarget,
                  FastRateTarget, VerdictAtLeast(rate / normalRate, FastSpeedupTarget),
                  VerdictAtLeast(rate, FastRateTarget));
    PrintLine(line);
    std::snprintf(line, sizeof(line),
                  "  per reroll, without the pauses: %.1f ms; the caption at the end: '%s'; decisions that differ "
                  "from the normal pace's over the %d rerolls: %d (%d Stores)",
                  (elapsedMs - pausesMs) / counts.rerolls, run.Caption().c_str(), check.rerolls,
                  check.lostStores + check.extraStores, check.stores);
    PrintLine(line);
    std::snprintf(line, sizeof(line),
                  "10 CPU of KESTRANE.EXE rolling fast (GetProcessTimes): %.0f ms in %.2f s = %.0f%% of one core "
                  "pause included, %.0f%% over the rolling alone%s",
                  cpuMs, elapsedMs / 1000, 100 * cpuMs / elapsedMs, 100 * cpuMs / (elapsedMs - pausesMs),
                  RunningUnderWine() ? " (Wine's figure, lower than Linux counts for the same process)" : "");
    PrintLine(line);
    const PauseMark& first = marks.front();
    const PauseMark& last = marks.back();
    // Both machine reads must have worked and the total must have grown, which also keeps the
    // division below from being by zero.
    if (first.machineKnown && last.machineKnown && last.machine.total > first.machine.total) {
        SYSTEM_INFO system{};
        GetSystemInfo(&system);
        std::snprintf(line, sizeof(line),
                      "10 CPU of the whole machine over the same batches (/proc/stat: Kestrane, the stand-in, "
                      "wineserver, the X server and anything else running): %.0f%% of its %lu cores, pause included",
                      100.0 * static_cast<double>(last.machine.busy - first.machine.busy) /
                          static_cast<double>(last.machine.total - first.machine.total),
                      system.dwNumberOfProcessors);
        PrintLine(line);
    }
    // Measured only when the journal holds exactly batches times BatchSize rerolls between the
    // first and last mark.
    return counts.rerolls == batches * BatchSize;
}

bool MeasureFastShortRest(const std::string& dir, int batches, double defaultRestRate) {
    const std::string rest = RestFieldText(ShortRestMs) + " s";
    PrintLine("  (KESTRANE.EXE " + FastOptions(ShortRestMs) + ": the same, with a rest of " + rest + ")");
    FastRun run(dir, "--seed 7", dir + "\\journal-fast-rest.txt", ShortRestMs);
    FastBatches timed;
    const std::string figure = "8 fast pace with a rest of " + rest;
    if (!TimeFastBatches(run, batches, figure, timed)) return false;
    const JournalCheck check = CheckJournal(timed.records);
    // Against the rate at the default rest, e.g. 40 against 25 rerolls a second gives 1.6x, enough
    // for the 1.5x target.
    const double speedup = timed.rate / defaultRestRate;
    char line[640];
    std::snprintf(line, sizeof(line),
                  "%s between batches, KESTRANE.EXE %s against the stand-in drawing at once, %d whole batches after "
                  "the learning one (pause to pause): %d rerolls in %.2f s = %.2f rerolls/s, %.2fx the %s rest's "
                  "%.2f; decisions that differ from the normal pace's: %d | target at least %.1fx: %s",
                  figure.c_str(), FastOptions(ShortRestMs).c_str(), batches, timed.counts.rerolls,
                  timed.elapsedMs / 1000, timed.rate, speedup, (RestFieldText(DefaultRestMs) + " s").c_str(),
                  defaultRestRate, check.lostStores + check.extraStores, ShortRestSpeedupTarget,
                  VerdictAtLeast(speedup, ShortRestSpeedupTarget));
    PrintLine(line);
    return timed.counts.rerolls == batches * BatchSize;
}

// The reroll cycle inside a batch, from the status line's count of rolls left.
bool MeasureFastCycleOnFrameTimer(const std::string& dir) {
    FastRun run(dir, "--seed 8 --frame-ms " + std::to_string(static_cast<int>(FrameTimerMs)),
                dir + "\\journal-frames.txt");
    if (!run.fast()) {
        PrintLine("9 fast reroll cycle on a frame timer: NOT MEASURED: the run did not go fast (caption '" +
                  run.Caption() + "')");
        return false;
    }
    std::vector<double> cycles;
    // Two batches are watched, each giving at most one cycle figure.
    for (int batch = 0; batch < 2; ++batch) {
        int firstLeft = -1, lastLeft = -1;
        Clock::time_point firstAt{}, lastAt{};
        const auto deadline = Clock::now() + BatchCycleTimeout;
        // From the batch's tenth roll to its ninetieth, away from its start and end.
        while (Clock::now() < deadline) {
            const int left = RollsLeftInStatus(run.Status());
            // The first sighting of 90 rolls left or fewer starts the span.
            if (left >= 0 && left <= 90 && firstLeft < 0) {
                firstLeft = left;
                firstAt = Clock::now();
            }
            // The end of the span moves on each time the count of rolls left changes.
            if (firstLeft >= 0 && left >= 0 && left != lastLeft) {
                lastLeft = left;
                lastAt = Clock::now();
            }
            // Stops once 10 rolls or fewer are left, or once the status no longer shows a count,
            // as when the batch has ended.
            if (firstLeft >= 0 && (left < 0 || left <= 10)) break;
            Sleep(1);
        }
        // Milliseconds per roll across the span, e.g. from 90 left to 10 left in 2720 ms gives 34
        // ms; a batch seen with no change adds nothing.
        if (firstLeft > lastLeft) cycles.push_back(MillisecondsBetween(firstAt, lastAt) / (firstLeft - lastLeft));
        // Waits for the next pause to start, so the next batch is watched from its first rolls.
        NextPauses(run, 1);
    }
    if (cycles.empty()) {
        PrintLine("9 fast reroll cycle on a frame timer: NOT MEASURED: no batch was seen rolling");
        return false;
    }
    const TimingSummary summary = SummarizeTimings(cycles);
    PrintLine("9 fast reroll cycle against the stand-in on a " + Ms(FrameTimerMs) + " frame timer, " +
              std::to_string(summary.count) + " batches: median " + Ms(summary.median) + ", worst " +
              Ms(summary.worst) + " | target within " + Ms(FrameCycleSlackMs) + " of the frame timer: " +
              VerdictUnder(summary.worst, FrameTimerMs + FrameCycleSlackMs) + " (the normal pace: 85 ms)");
    return true;
}

int CountDecisions(const std::string& dir, int rolls) {
    bool measured = true;
    for (const SlowGame& slow : SlowGames) {
        const std::string script = dir + "\\decisions.txt";
        // Each game gets its own journal, named by its index in SlowGames.
        const std::string journal = dir + "\\journal-decisions-" + std::to_string(&slow - SlowGames) + ".txt";
        // The script holds the rolls asked for plus two batches more.
        standin::WriteScript(script, DecisionRollsFor(slow, static_cast<std::size_t>(rolls) + 2 * BatchSize));
        const auto started = Clock::now();
        JournalCheck check;
        std::string caption;
        {
            // The block ends FastRun's life, so both processes are stopped and closed before the
            // journal is read whole below.
            FastRun run(dir, std::string(slow.options) + " --script " + standin::Quoted(script), journal);
            const auto rerolls = [&] {
                const auto records = standin::ReadJournal(journal);
                return std::count_if(records.begin(), records.end(), [](const auto& r) { return r.event == "reroll"; });
            };
            // About 20 ms a roll at the least; ten times that is a hang.
            wintest::WaitUntil([&] { return rerolls() >= rolls; }, wintest::Millis(rolls * 200));
            caption = run.Caption();
        }
        const auto records = standin::ReadJournal(journal);
        check = CheckJournal(records);
        const int offSize = BatchesOffSize(records);
        char line[640];
        std::snprintf(line, sizeof(line),
                      "11 decisions of --fast that differ from the normal pace, stand-in on %s: %d over %d rerolls "
                      "(%d Stores, %d lost, %d extra; %.0f s; caption at the end '%s') | target 0: %s; whole batches "
                      "whose rerolls in the game's record are not %d: %d | target 0: %s",
                      slow.name, check.lostStores + check.extraStores, check.rerolls, check.stores, check.lostStores,
                      check.extraStores, MillisecondsBetween(started, Clock::now()) / 1000, caption.c_str(),
                      check.lostStores + check.extraStores == 0 ? "ok" : "DIFFERS", BatchSize, offSize,
                      offSize == 0 ? "ok" : "DIFFERS");
        PrintLine(line);
        // Measured only when every game's journal showed at least `rolls` rerolls; the exit code
        // carries the result.
        measured = measured && check.rerolls >= rolls;
    }
    return measured ? BenchMeasuredExitCode : BenchNotMeasuredExitCode;
}

bool MeasureFastOnTwoPartGame(const std::string& dir, int batches, int passes) {
    const std::string script = dir + "\\two-part.txt";
    // The first batch's script; the stand-in rolls at random after it.
    standin::WriteScript(script, DecisionRollsFor(TwoPartGame, BatchSize + 1));
    // Both runs of a pass get the same options, seed and script included.
    const std::string options = std::string("--seed 13 ") + TwoPartGame.options + " --script " + standin::Quoted(script);
    bool measured = true;
    for (int pass = 1; pass <= passes; ++pass) {
        const std::string figure = "13 fast pace against the normal on the stand-in with " +
                                   std::string(TwoPartGame.name) + ", pass " + std::to_string(pass);
        const std::string journal = dir + "\\journal-two-part-" + std::to_string(pass);
        // The normal run has no Kestrane options; the fast one only the fast pace, so the rest is
        // the default for both.
        const PacedBatches normal = TimeBatchesAfterTheFirst(dir, options, journal + "-normal.txt", "", batches);
        const PacedBatches fast = TimeBatchesAfterTheFirst(dir, options, journal + "-fast.txt", FastPaceOption, batches);
        if (!normal.timed || !fast.timed) {
            // Names the run that failed: with the normal run timed, it was the fast one, and its
            // caption is the one shown.
            PrintLine(figure + ": NOT MEASURED: the " + (normal.timed ? "fast" : "normal") +
                      " run did not reach its pauses (caption '" + (normal.timed ? fast : normal).caption + "')");
            measured = false;
            continue;
        }
        const JournalCheck check = CheckJournal(fast.records);
        const int offSize = BatchesOffSize(fast.records);
        // Exact needs the journal check to pass, no whole batch off BatchSize, and exactly batches
        // times BatchSize rerolls in the fast run.
        const bool exact = JournalCheckPassed(check) && offSize == 0 && fast.counts.rerolls == batches * BatchSize;
        // e.g. 26 rerolls a second fast against 20 normal gives 130%, just meeting
        // TwoPartSpeedTarget.
        const double speed = fast.rate / normal.rate;
        char line[768];
        std::snprintf(line, sizeof(line),
                      "%s, batches 2 to %d (pause to pause): %.2f rerolls/s fast against %.2f at the normal pace = "
                      "%.0f%% | target at least %.0f%%: %s; caption at the end '%s'; the fast run's record: %d "
                      "rerolls, %d Stores, %d lost, %d extra, %d not beating the kept roll, %d batches off %d | "
                      "target exact: %s",
                      figure.c_str(), batches + 1, fast.rate, normal.rate, 100 * speed, 100 * TwoPartSpeedTarget,
                      VerdictAtLeast(speed, TwoPartSpeedTarget), fast.caption.c_str(), check.rerolls, check.stores,
                      check.lostStores, check.extraStores, check.storesNotBeating, offSize, BatchSize,
                      exact ? "ok" : "DIFFERS");
        PrintLine(line);
    }
    return measured;
}

namespace {

// One game the paces are set against; largeDesktop games need a desktop of LargeDesktopWidth by
// LargeDesktopHeight.
struct PacedGame {
    const char* name;
    const char* options;
    bool largeDesktop = false;
    double speedTarget = 0;  // the fast pace against the normal; 0: none
};
// The first entry is the pixel-for-pixel baseline, found by its address below; only the last has a
// speed target.
constexpr PacedGame PacedGames[] = {
    {"pixel for pixel, drawing at once", ""},
    {"a window twice the screen's size (1280x960), sharp", "--scale 2", true},
    {"a window 1.5 times the screen's size (960x720), smoothed", "--scale 1.5 --smooth"},
    {"pixel for pixel, painting its whole window on each 15 ms frame in 8 ms, Strength and Dexterity a frame "
     "before the other four",
     "--frame-ms 15 --split-after 2 --paint-ms 8", false, SlowPaintSpeedTarget},
};

bool DesktopHoldsLargeWindow() {
    RECT desktop{};
    // The desktop window's rectangle gives the screen's size in pixels.
    GetWindowRect(GetDesktopWindow(), &desktop);
    return desktop.right - desktop.left >= LargeDesktopWidth && desktop.bottom - desktop.top >= LargeDesktopHeight;
}

}  // namespace

bool MeasurePacesOnScaledAndSlowGames(const std::string& dir, int batches, int passes, bool slowPaintOnly) {
    const std::string script = dir + "\\paces.txt";
    // The first batch changes every score of both parts; then the stand-in rolls at random.
    standin::WriteScript(script, DecisionRollsFor(TwoPartGame, BatchSize + 1));
    bool measured = true;
    for (int pass = 1; pass <= passes; ++pass) {
        // Reset each pass, so each pass compares with its own baseline.
        double pixelForPixelNormal = 0, pixelForPixelFast = 0;
        for (const PacedGame& paced : PacedGames) {
            // With slowPaintOnly, only the entry whose target is SlowPaintSpeedTarget runs; the
            // baseline is then skipped and stays 0.
            if (slowPaintOnly && paced.speedTarget != SlowPaintSpeedTarget) continue;
            const std::string figure = "14 both paces on the stand-in " + std::string(paced.name) + ", pass " +
                                       std::to_string(pass);
            // A desktop too small skips this game without marking the pass unmeasured.
            if (paced.largeDesktop && !DesktopHoldsLargeWindow()) {
                PrintLine(figure + ": NOT MEASURED: the desktop is smaller than " + std::to_string(LargeDesktopWidth) +
                          "x" + std::to_string(LargeDesktopHeight) + " (scripts/bench --paces N gives it one)");
                continue;
            }
            const std::string options =
                std::string("--seed 29 ") + paced.options + " --script " + standin::Quoted(script);
            const std::string journal = dir + "\\journal-paces-" + std::to_string(pass) + "-" +
                                        std::to_string(&paced - PacedGames);
            const PacedBatches normal = TimeBatchesAfterTheFirst(dir, options, journal + "-normal.txt", "", batches);
            // The fast run is not started when the normal one failed.
            if (!normal.timed) {
                PrintLine(figure + ": NOT MEASURED: the normal run did not reach its pauses (status '" +
                          normal.status + "')");
                measured = false;
                continue;
            }
            const PacedBatches fast =
                TimeBatchesAfterTheFirst(dir, options, journal + "-fast.txt", FastPaceOption, batches);
            if (!fast.timed) {
                PrintLine(figure + ": NOT MEASURED: the fast run did not reach its pauses (status '" + fast.status +
                          "')");
                measured = false;
                continue;
            }
            // Only the first entry sets the baseline, and it runs first in each pass.
            if (&paced == PacedGames) {
                pixelForPixelNormal = normal.rate;
                pixelForPixelFast = fast.rate;
            }
            const JournalCheck check = CheckJournal(fast.records);
            const int offSize = BatchesOffSize(fast.records);
            const bool exact = JournalCheckPassed(check) && offSize == 0 && fast.counts.rerolls == batches * BatchSize;
            const double speed = fast.rate / normal.rate;
            char target[96] = "";
            // Games with no target print no verdict; the empty buffer adds nothing to the line.
            if (paced.speedTarget > 0) {
                std::snprintf(target, sizeof(target), " | target at least %.0f%%: %s", 100 * paced.speedTarget,
                              VerdictAtLeast(speed, paced.speedTarget));
            }
            char beside[160] = "";
            // Each later game is shown as a share of the baseline, e.g. 12 rerolls a second normal
            // against a baseline of 20 gives 60%.
            if (&paced != PacedGames && pixelForPixelNormal > 0 && pixelForPixelFast > 0) {
                std::snprintf(beside, sizeof(beside),
                              "; pixel for pixel %.2f normal and %.2f fast (%.0f%% and %.0f%% of them here)",
                              pixelForPixelNormal, pixelForPixelFast, 100 * normal.rate / pixelForPixelNormal,
                              100 * fast.rate / pixelForPixelFast);
            }
            char line[1024];
            std::snprintf(line, sizeof(line),
                          "%s, batches 2 to %d (pause to pause): %.2f rerolls/s at the normal pace, %.2f fast = "
                          "%.0f%%%s%s; caption at the end '%s'; the fast run's record: %d rerolls, %d Stores, %d lost, "
                          "%d extra, %d batches off %d | target exact: %s",
                          figure.c_str(), batches + 1, normal.rate, fast.rate, 100 * speed, target, beside,
                          fast.caption.c_str(), check.rerolls, check.stores, check.lostStores, check.extraStores,
                          offSize, BatchSize, exact ? "ok" : "DIFFERS");
            PrintLine(line);
        }
    }
    return measured;
}

}  // namespace bench
