// kestrane_bench: the roller's speed figures, measured against a real STANDIN.EXE
// that the roller reads with the stand-in's own KESTRANE.DAT. One line per
// figure with its target beside it; a figure over its target reads OVER and the
// run still exits 0. Exit 1: something could not be measured; 2: bad options.
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "common/win32_values.h"
#include "roller/game_input.h"
#include "roller/game_screen.h"
#include "roller/roller_loop.h"
#include "roller/roller_pace.h"
#include "roller/score_reader.h"
#include "shell/worker_control.h"
#include "support/kestrane_driver.h"
#include "support/roller_test_window.h"
#include "support/standin_driver.h"
#include "support/wine_test_support.h"
#include "templates/pixel_block.h"
#include "templates/template_file.h"
#include "tools/bench/bench_figures.h"
#include "tools/soak/soak_checks.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double RollerReadDelayMs = 50;   // the roller reads this long after a click's release
constexpr double RerollFixedWaitsMs = 85;  // 80 inside the click, 5 after the read
constexpr double PauseTickTargetMs = PauseTickMs;  // the worker sees the flag within one tick
constexpr double PauseStopTargetMs = 25;           // one 20 ms pause tick and one 5 ms poll
constexpr auto ShowTimeout = 2s;
constexpr auto BatchTimeout = 240s;
constexpr auto IntoThePause = 300ms;
constexpr int InstantGameStops = 20;
constexpr int CopySpeedupTarget = 20;            // the copy reads a roll at least this many times faster
constexpr double BoundRatioTarget = 0.97;        // end to end, of the pace the waits allow
constexpr auto BatchCycleTimeout = 60s;          // one batch and its pause, on a slow machine
constexpr auto ClosedWindowTimeout = 5s;
constexpr double FastSpeedupTarget = 3;     // the fast pace, end to end, against the normal
constexpr double FastRateTarget = 27;       // rerolls a second, pause included
constexpr double FrameTimerMs = 33;         // the stand-in's slow-game frame timer
constexpr double FrameCycleSlackMs = 5;     // a fast reroll within this of the frame timer
constexpr auto LearningTimeout = 60s;       // the first batch, at the normal pace
constexpr DWORD StatusPollMs = 5;

constexpr int RollingStops = 5;
// A stop while rolling lets the reroll under way finish, with its Store.
constexpr double RollingStopTargetMs = 1000;
constexpr std::size_t RerollsBeforeAStop = 3;
constexpr std::size_t SpareScriptLines = 10;
// collect's two runs: their difference in rerolls is what is timed.
constexpr int CollectShortRun = 20;
constexpr int CollectLongRun = 320;

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void PrintLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Ms(double milliseconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f ms", milliseconds);
    return text;
}

// The stand-in as the bench drives it: its window, its script and its journal.
struct BenchGame {
    HWND window = nullptr;
    std::vector<unsigned char> templateFile;
    std::vector<AbilityScores> rolls;
    std::string journal;
};

// The journal holds the start and then one record per Reroll (the bench never
// stores or recalls), so its length is the script line that the next Reroll shows.
std::size_t RecordsSoFar(const BenchGame& game) { return standin::ReadJournal(game.journal).size(); }

// From a Reroll click's release until the whole new roll is on the screen. A
// full read takes longer than that, so one pixel per score area that tells the
// old value from the new is polled; then a ReadAbilityScores begun at that
// moment must give the new roll.
bool MeasureClickToScreen(const BenchGame& game, int clicks) {
    std::vector<double> samples;
    int lost = 0;
    std::size_t readsWrong = 0;
    for (int click = 0; click < clicks; ++click) {
        const std::size_t next = RecordsSoFar(game);
        if (next == 0 || next >= game.rolls.size()) break;
        const AbilityScores& before = game.rolls[next - 1];
        const AbilityScores& after = game.rolls[next];
        std::array<standin::ChangingPixel, AbilityCount> pixels{};
        for (std::size_t area = 0; area < AbilityCount; ++area) {
            if (!standin::PixelThatChanges(game.templateFile, before[area], after[area], ScoreAreaTops[area],
                                           pixels[area])) {
                PrintLine("1 click-to-screen: NOT MEASURED: two values look alike in KESTRANE.DAT");
                return false;
            }
        }

        standin::ClickAtWindowOffset(game.window, RerollButtonX, GameButtonY);
        const auto released = Clock::now();
        std::array<bool, AbilityCount> changed{};
        std::size_t areasChanged = 0;
        HDC dc = GetDC(game.window);
        while (areasChanged < AbilityCount && Clock::now() - released < ShowTimeout) {
            for (std::size_t area = 0; area < AbilityCount; ++area) {
                if (changed[area] || GetPixel(dc, pixels[area].x, pixels[area].y) != pixels[area].colour) continue;
                changed[area] = true;
                ++areasChanged;
            }
        }
        const auto shown = Clock::now();
        ReleaseDC(game.window, dc);
        if (areasChanged == AbilityCount) {
            samples.push_back(MillisecondsBetween(released, shown));
            if (standin::ReadShownScores() != after) ++readsWrong;
        } else {
            ++lost;
        }
        // The next click counts on the journal holding this one.
        standin::WaitForJournal(game.journal, next + 1, ShowTimeout);
    }
    if (samples.empty()) {
        PrintLine("1 click-to-screen: NOT MEASURED: no click showed its new roll within 2 s");
        return false;
    }
    const TimingSummary summary = SummarizeTimings(samples);
    PrintLine("1 click-to-screen: the whole new roll on screen median " + Ms(summary.median) + ", worst " +
              Ms(summary.worst) + " after the release over " + std::to_string(summary.count) +
              " clicks; a ReadAbilityScores begun then gave it " + std::to_string(summary.count - readsWrong) +
              " of " + std::to_string(summary.count) + " times | target under " + Ms(RollerReadDelayMs) +
              ", when the roller reads: median " + VerdictUnder(summary.median, RollerReadDelayMs) + ", worst " +
              VerdictUnder(summary.worst, RollerReadDelayMs));
    if (readsWrong > 0) {
        PrintLine("  WRONG: " + std::to_string(readsWrong) + " reads gave another roll after the screen had changed");
    }
    if (lost > 0) PrintLine("  " + std::to_string(lost) + " clicks showed no new roll within 2 s and are left out");
    return true;
}

// ReadAbilityScores on a screen that stands still, and the capture of a roll's
// six areas inside it by each way of reading, side by side in the same run.
bool MeasureReadCost(const BenchGame& game, int reads) {
    const std::size_t records = RecordsSoFar(game);
    if (records == 0) {
        PrintLine("2 ReadAbilityScores: NOT MEASURED: the stand-in's journal could not be read");
        return false;
    }
    const AbilityScores& shown = game.rolls[records - 1];
    std::vector<double> wholeReads, copies, pixelByPixel;
    int wrong = 0, unlike = 0, copyFellBack = 0;
    for (int read = 0; read < reads; ++read) {
        const auto begun = Clock::now();
        const AbilityScores scores = standin::ReadShownScores();
        wholeReads.push_back(MillisecondsBetween(begun, Clock::now()));
        wrong += scores != shown;

        const auto copyBegun = Clock::now();
        const ScoreBlocks copied = CaptureScoreBlocks(GameWindow, PixelReadWay::Copy);
        copies.push_back(MillisecondsBetween(copyBegun, Clock::now()));
        const auto pixelsBegun = Clock::now();
        const ScoreBlocks pixels = CaptureScoreBlocks(GameWindow, PixelReadWay::PixelByPixel);
        pixelByPixel.push_back(MillisecondsBetween(pixelsBegun, Clock::now()));
        unlike += copied.blocks != pixels.blocks;
        copyFellBack += copied.areasReadPixelByPixel;
    }
    const TimingSummary summary = SummarizeTimings(wholeReads);
    const TimingSummary copy = SummarizeTimings(copies);
    const TimingSummary pixels = SummarizeTimings(pixelByPixel);
    PrintLine("2 ReadAbilityScores: median " + Ms(summary.median) + ", worst " + Ms(summary.worst) + " over " +
              std::to_string(summary.count) + " reads (its 5 ms settle included) | no target of its own: it adds to "
              "every reroll");
    char ratio[32];
    std::snprintf(ratio, sizeof(ratio), "%.1f times", copy.median > 0 ? pixels.median / copy.median : 0.0);
    PrintLine("2 capture of one roll, six areas: one copy median " + Ms(copy.median) + ", worst " + Ms(copy.worst) +
              "; 1,800 GetPixel calls median " + Ms(pixels.median) + ", worst " + Ms(pixels.worst) +
              "; the copy is " + ratio + " as fast | target at least " + std::to_string(CopySpeedupTarget) +
              " times: " + VerdictAtLeast(pixels.median, CopySpeedupTarget * copy.median));
    if (unlike > 0) {
        PrintLine("  WRONG: " + std::to_string(unlike) + " of " + std::to_string(reads) +
                  " copies gave other bytes than GetPixel");
    }
    if (copyFellBack > 0) {
        PrintLine("  " + std::to_string(copyFellBack) + " areas of the copies were read pixel by pixel");
    }
    if (wrong > 0) {
        PrintLine("  WRONG: " + std::to_string(wrong) + " of " + std::to_string(reads) +
                  " reads gave another roll than the one on screen");
    }
    return true;
}

// One reroll as the worker makes it: ClickReroll, then ReadAbilityScores.
bool MeasureRerollCycle(const BenchGame& game, int cycles) {
    std::vector<double> samples, clickTimes, readTimes;
    int lostClicks = 0, earlyReads = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const std::size_t next = RecordsSoFar(game);
        if (next == 0 || next >= game.rolls.size()) break;
        const auto begun = Clock::now();
        ClickReroll();
        const auto clicked = Clock::now();
        const AbilityScores scores = standin::ReadShownScores();
        const auto read = Clock::now();
        samples.push_back(MillisecondsBetween(begun, read));
        clickTimes.push_back(MillisecondsBetween(begun, clicked));
        readTimes.push_back(MillisecondsBetween(clicked, read));
        if (standin::WaitForJournal(game.journal, next + 1, ShowTimeout).size() <= next) {
            ++lostClicks;
        } else if (scores != game.rolls[next]) {
            ++earlyReads;
        }
    }
    const int reached = static_cast<int>(samples.size()) - lostClicks;
    if (reached <= 0) {
        PrintLine("3 reroll cycle: NOT MEASURED: no click reached the stand-in");
        return false;
    }
    const TimingSummary summary = SummarizeTimings(samples);
    std::string reads = earlyReads == 0 ? "every read after the 50 ms wait saw its new roll: ok"
                                        : "OVER: " + std::to_string(earlyReads) + " of " +
                                              std::to_string(reached) +
                                              " reads after the 50 ms wait missed the new roll";
    PrintLine("3 reroll cycle (ClickReroll + ReadAbilityScores): median " + Ms(summary.median) + ", worst " +
              Ms(summary.worst) + " over " + std::to_string(summary.count) + " cycles | fixed waits " +
              Ms(RerollFixedWaitsMs) + ", " + Ms(summary.median - RerollFixedWaitsMs) +
              " on top (median); " + reads);
    // Where the time on top goes: the click's pointer events, or the read.
    const double clickWaitsMs = RerollFixedWaitsMs - SettleAfterReadMs;
    PrintLine("  of which ClickReroll " + Ms(SummarizeTimings(clickTimes).median - clickWaitsMs) + " beyond its " +
              Ms(clickWaitsMs) + " of waits (its three mouse_event calls and the sleeps' overshoot) and "
              "ReadAbilityScores " + Ms(SummarizeTimings(readTimes).median - SettleAfterReadMs) + " beyond its " +
              Ms(SettleAfterReadMs) + " (medians)");
    if (lostClicks > 0) PrintLine("  " + std::to_string(lostClicks) + " clicks never reached the stand-in");
    return true;
}

struct StopTiming {
    double workerEndedMs = 0;
    double commandReturnedMs = 0;
};

struct EndWatch {
    HANDLE thread = nullptr;
    HANDLE waiting = nullptr;
    Clock::time_point ended;
};

DWORD WINAPI NoteThreadEnd(LPVOID parameter) {
    EndWatch* watch = static_cast<EndWatch*>(parameter);
    SetEvent(watch->waiting);
    WaitForSingleObject(watch->thread, INFINITE);
    watch->ended = Clock::now();
    return 0;
}

// The stop command on the worker in WorkerThread, timed from the moment it sets
// the flag; a thread of our own notes when the worker's thread ends.
bool TimedStopCommand(StopTiming& timing) {
    HANDLE worker = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), WorkerThread, GetCurrentProcess(), &worker, SYNCHRONIZE, FALSE, 0)) {
        return false;
    }
    UniqueHandle workerHandle(worker);
    UniqueHandle waiting(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!waiting) return false;
    EndWatch watch{worker, waiting.get(), {}};
    UniqueHandle watcher(CreateThread(nullptr, 0, NoteThreadEnd, &watch, 0, nullptr));
    if (!watcher) return false;
    WaitForSingleObject(waiting.get(), INFINITE);

    const auto flagged = Clock::now();
    StopRollerCommand();
    const auto returned = Clock::now();
    // The command returns only once the worker has ended, so the watcher has seen it.
    WaitForSingleObject(watcher.get(), INFINITE);
    timing.workerEndedMs = MillisecondsBetween(flagged, watch.ended);
    timing.commandReturnedMs = MillisecondsBetween(flagged, returned);
    return true;
}

bool StatusIsPausing(const wintest::RollerTestWindow& tool) {
    return tool.Text(IDC_STATUS) == PausingStatusText(PauseSeconds);
}

// The real worker against the stand-in: one batch of 100 rerolls, then a stop
// 300 ms into its pause. One stop per batch, so one sample.
bool MeasureStopAfterBatch(const wintest::RollerTestWindow& tool) {
    PrintLine("  (the real worker rolls one batch of 100 rerolls before its pause: 20-40 s)");
    SetWindowTextA(ControlHandles[IDC_STATUS], "");
    const auto started = Clock::now();
    StartRollerCommand(tool.window());
    const bool paused = WorkerThread && wintest::WaitUntil([&] { return StatusIsPausing(tool); }, BatchTimeout);
    const double batchSeconds = MillisecondsBetween(started, Clock::now()) / 1000;
    if (paused) wintest::PumpMessagesFor(IntoThePause);
    StopTiming timing;
    const bool timed = paused && TimedStopCommand(timing);
    EndWorkerForShutdown();
    if (!timed) {
        PrintLine("4 stop in the pause, real worker: NOT MEASURED: the worker did not reach its pause (status '" +
                  tool.Text(IDC_STATUS) + "')");
        return false;
    }
    char batch[32];
    std::snprintf(batch, sizeof(batch), "%.1f s", batchSeconds);
    PrintLine("4 stop in the pause, real worker against the stand-in (1 stop, after a batch of 100 rerolls in " +
              std::string(batch) + "): the worker ended " + Ms(timing.workerEndedMs) +
              " after the flag | target within one " + Ms(PauseTickTargetMs) + " tick: " +
              VerdictUnder(timing.workerEndedMs, PauseTickTargetMs) + "; the stop command returned after " +
              Ms(timing.commandReturnedMs) + " | target about " + Ms(PauseStopTargetMs) +
              " (one tick + one 5 ms poll): " + VerdictUnder(timing.commandReturnedMs, PauseStopTargetMs));
    return true;
}

// The real worker against the stand-in, stopped while it rolls: a few starts,
// each stopped a little later into a reroll cycle after a few rerolls.
bool MeasureStopsWhileRolling(const wintest::RollerTestWindow& tool, const BenchGame& game) {
    std::vector<double> ended;
    std::vector<double> returned;
    for (int stop = 0; stop < RollingStops; ++stop) {
        const std::size_t before = RecordsSoFar(game);
        StartRollerCommand(tool.window());
        const bool rolling = WorkerThread && wintest::WaitUntil(
                                                 [&] { return RecordsSoFar(game) >= before + 1 + RerollsBeforeAStop; },
                                                 10s);
        if (rolling) wintest::PumpMessagesFor(std::chrono::milliseconds(40 * stop));
        StopTiming timing;
        if (rolling && TimedStopCommand(timing)) {
            ended.push_back(timing.workerEndedMs);
            returned.push_back(timing.commandReturnedMs);
        }
        EndWorkerForShutdown();
    }
    if (ended.empty()) {
        PrintLine("5 stop while rolling: NOT MEASURED: the worker never rolled");
        return false;
    }
    const TimingSummary end = SummarizeTimings(ended);
    const TimingSummary command = SummarizeTimings(returned);
    PrintLine("5 stop while rolling, real worker against the stand-in (" + std::to_string(end.count) +
              " stops): the worker ended median " + Ms(end.median) + ", worst " + Ms(end.worst) +
              "; the stop command returned median " + Ms(command.median) + ", worst " + Ms(command.worst) +
              " | target under " + Ms(RollingStopTargetMs) + " (the reroll under way finishes first): worst " +
              VerdictUnder(command.worst, RollingStopTargetMs));
    return true;
}

// The game answered at once: the real loop, pause and stop command without
// clicks or reads, so a pause comes round within a fraction of a second and the
// stop can be timed many times. Label writes still cross to the main thread.
class InstantGameActions final : public RollerActions {
public:
    WindowId FindWindowByTitle(const char*) override { return 1; }
    void UseGameWindow(WindowId) override {}
    bool IsMinimized(WindowId) override { return false; }
    bool BringToForeground(WindowId) override { return true; }
    void Wait(std::uint32_t milliseconds) override { Sleep(milliseconds); }
    void ClickRecall() override {}
    void ClickReroll() override {}
    void ClickStore() override {}
    void ReadScores(AbilityScores& scores) override { scores.fill(10); }
    void PointToStopButton() override {}
    // Rolled at the normal pace only.
    double NowMs() override { return 0; }
    void WaitUntilMs(double) override {}
    void PressReroll(std::uint32_t, std::uint32_t) override {}
    void ReleaseReroll() override {}
    void CopyRollPixels(RollPixels&) override {}
    void ScoresOfPixels(const RollPixels&, AbilityScores&) override {}
    void ShowPace(PaceShown) override {}
    void SetLabelText(int controlId, const std::string& text) override {
        SetWindowTextA(ControlHandles[controlId], text.c_str());
    }
    void ShowUnreadableRolls(std::int32_t) override {}
    void LogRoll(const JudgedRoll&, RollOutcome) override {}
    void ShowNextBetterRoll(double, std::int64_t) override {}
    void ShowErrorMessage(const std::string&) override {}
    void AnnounceGoalReached() override {}
};

DWORD WINAPI InstantGameWorker(LPVOID actions) {
    return static_cast<DWORD>(RunRollerLoop(*static_cast<InstantGameActions*>(actions), RollerSettings{}));
}

bool MeasureStopsWithInstantGame(const wintest::RollerTestWindow& tool) {
    InstantGameActions actions;
    std::vector<double> ended, returned, afterEnd;
    for (int stop = 0; stop < InstantGameStops; ++stop) {
        SetWindowTextA(ControlHandles[IDC_STATUS], "");
        StopRequested.store(0);
        WorkerThread = CreateThread(nullptr, 0, InstantGameWorker, &actions, 0, nullptr);
        const bool paused = WorkerThread && wintest::WaitUntil([&] { return StatusIsPausing(tool); }, 10s);
        // A millisecond later each time, so the stops fall on every part of a 20 ms tick.
        if (paused) wintest::PumpMessagesFor(std::chrono::milliseconds(30 + stop));
        StopTiming timing;
        if (paused && TimedStopCommand(timing)) {
            ended.push_back(timing.workerEndedMs);
            returned.push_back(timing.commandReturnedMs);
            afterEnd.push_back(timing.commandReturnedMs - timing.workerEndedMs);
        }
        EndWorkerForShutdown();
    }
    if (returned.empty()) {
        PrintLine("4 stop in the pause, game answered at once: NOT MEASURED: the loop never reached its pause");
        return false;
    }
    const TimingSummary end = SummarizeTimings(ended);
    const TimingSummary command = SummarizeTimings(returned);
    const TimingSummary wait = SummarizeTimings(afterEnd);
    PrintLine("4 stop in the pause, real loop and stop command, game answered at once (" +
              std::to_string(command.count) + " stops): the worker ended median " + Ms(end.median) + ", worst " +
              Ms(end.worst) + " after the flag | target within one " + Ms(PauseTickTargetMs) + " tick: median " +
              VerdictUnder(end.median, PauseTickTargetMs) + ", worst " + VerdictUnder(end.worst, PauseTickTargetMs) +
              "; the stop command returned median " + Ms(command.median) + ", worst " + Ms(command.worst) +
              " | target about " + Ms(PauseStopTargetMs) + " (one tick + one 5 ms poll): median " +
              VerdictUnder(command.median, PauseStopTargetMs) + ", worst " +
              VerdictUnder(command.worst, PauseStopTargetMs));
    PrintLine("  from the worker's end to the command's return: median " + Ms(wait.median) + ", worst " +
              Ms(wait.worst) + " (the wait sleeps 5 ms after each exit-code query, the last one included)");
    return true;
}

// What the platform tells of a process: its working set, and its GDI, user and
// kernel handle counts (0 where the platform does not count them).
struct ProcessFigures {
    bool memoryKnown = false;
    SIZE_T workingSet = 0;
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
    DWORD handles = 0;
};

ProcessFigures FiguresOf(HANDLE process) {
    ProcessFigures figures;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    figures.memoryKnown = GetProcessMemoryInfo(process, &counters, sizeof(counters)) != FALSE;
    figures.workingSet = counters.WorkingSetSize;
    figures.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
    figures.userObjects = GetGuiResources(process, GR_USEROBJECTS);
    GetProcessHandleCount(process, &figures.handles);
    return figures;
}

bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::string Kilobytes(SIZE_T bytes) { return std::to_string(bytes / 1024) + " KB"; }

// The start of a pause: one batch has ended; the journal so far and the
// tool's figures at that moment.
struct BatchEnd {
    Clock::time_point at;
    std::size_t records = 0;
    ProcessFigures figures;
};

// The Store clicks and Rerolls in the journal between two batch ends.
struct JournalCounts {
    int stores = 0;
    int rerolls = 0;
};
JournalCounts CountBetween(const std::vector<standin::JournalRecord>& journal, std::size_t from, std::size_t to) {
    JournalCounts counts;
    for (std::size_t i = from; i < to && i < journal.size(); ++i) {
        counts.stores += journal[i].event == "store";
        counts.rerolls += journal[i].event == "reroll";
    }
    return counts;
}

void PrintHandleCounts(const ProcessFigures& first, const ProcessFigures& last, bool wine) {
    struct Count {
        const char* name;
        DWORD first, last;
    };
    const Count counts[] = {{"GDI objects", first.gdiObjects, last.gdiObjects},
                            {"user objects", first.userObjects, last.userObjects},
                            {"kernel handles", first.handles, last.handles}};
    std::string line = "6 handles of KESTRANE.EXE, end of its first batch -> end of the last:";
    std::string unreported;
    for (const Count& count : counts) {
        // A windowed process always holds some of each: 0 means the platform does not count them.
        if (count.first == 0 && count.last == 0) {
            unreported += unreported.empty() ? count.name : std::string(", ") + count.name;
            continue;
        }
        line += std::string(" ") + count.name + " " + std::to_string(count.first) + " -> " +
                std::to_string(count.last) + " (" + (count.last <= count.first ? "ok" : "GREW") + ");";
    }
    if (!unreported.empty()) {
        line += " " + unreported + ": not reported by this platform" +
                (wine ? " (under Wine GetGuiResources and GetProcessHandleCount give 0)" : " (0 given)");
    }
    PrintLine(line + " | target no growth");
}

// KESTRANE.EXE itself against a stand-in that rolls at random, timed from
// outside from the start of one pause to the start of the next: each such
// cycle is one whole batch (pause, batch start, 100 rerolls, batch end).
bool MeasureEndToEnd(const std::string& dir, int batches, double& rerollsPerSecond) {
    const std::string journal = dir + "\\journal-e2e.txt";
    standin::StandinGame game("--seed 7 --journal " + standin::Quoted(journal), dir);
    if (!game.ready()) {
        PrintLine("5 end to end: NOT MEASURED: STANDIN.EXE did not show its window");
        return false;
    }
    // Any option turns off the hand-over to a window of the class "Kestrane";
    // a goal of six 18s is one no bench run reaches.
    wintest::KestraneProcess kestrane(dir, "--goal 108");
    if (!kestrane.window()) {
        PrintLine("5 end to end: NOT MEASURED: KESTRANE.EXE did not show its window");
        return false;
    }
    UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, kestrane.id()));
    PrintLine("  (KESTRANE.EXE rolls " + std::to_string(batches + 1) + " batches, the first untimed: about " +
              std::to_string(11 * (batches + 1)) + " s at the full pace)");
    wintest::PressButton(kestrane.Control(IDC_START));

    const std::string pausing = PausingStatusText(PauseSeconds);
    std::vector<BatchEnd> ends;
    bool wasPausing = false;
    auto deadline = Clock::now() + BatchCycleTimeout;
    while (ends.size() < static_cast<std::size_t>(batches) + 1 && Clock::now() < deadline) {
        const bool isPausing = kestrane.Text(IDC_STATUS) == pausing;
        if (isPausing && !wasPausing) {
            BatchEnd end;
            end.at = Clock::now();
            end.records = standin::ReadJournal(journal).size();
            if (process) end.figures = FiguresOf(process.get());
            ends.push_back(end);
            deadline = end.at + BatchCycleTimeout;
        }
        wasPausing = isPausing;
        // Each look at the label is a message to the tool's main thread: look
        // seldom enough not to slow the worker's own label writes. 5 ms is
        // 0.05% of a batch.
        Sleep(StatusPollMs);
    }
    wintest::PressButton(kestrane.Control(IDC_STOP));
    const bool stopped = wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS) == "...Stopped..."; }, 10s);
    kestrane.Close();
    game.Close();
    if (ends.size() < static_cast<std::size_t>(batches) + 1) {
        PrintLine("5 end to end: NOT MEASURED: KESTRANE.EXE reached " + std::to_string(ends.size()) +
                  " pauses of the " + std::to_string(batches + 1) + " needed (status '" +
                  kestrane.Text(IDC_STATUS) + "')");
        return false;
    }

    const auto records = standin::ReadJournal(journal);
    const RollerWaits waits = TheWorkersWaits();
    const JournalCounts counts = CountBetween(records, ends.front().records, ends.back().records);
    const double elapsedMs = MillisecondsBetween(ends.front().at, ends.back().at);
    const double boundMs = BatchesBoundMs(waits, batches, counts.stores);
    const int rerolls = batches * BatchSize;
    rerollsPerSecond = rerolls / (elapsedMs / 1000);
    char line[512];
    std::snprintf(line, sizeof(line),
                  "5 end to end, KESTRANE.EXE against the stand-in, %d whole batches (pause to pause): %d rerolls "
                  "in %.2f s = %.2f rerolls/s; bound from the waits and the %d Stores of this run %.2f s = %.2f "
                  "rerolls/s; rate %.1f%% of the bound | target at least %.0f%%: %s",
                  batches, rerolls, elapsedMs / 1000, rerolls / (elapsedMs / 1000), counts.stores, boundMs / 1000,
                  rerolls / (boundMs / 1000), 100 * boundMs / elapsedMs, 100 * BoundRatioTarget,
                  VerdictAtLeast(boundMs / elapsedMs, BoundRatioTarget));
    PrintLine(line);
    rerollsPerSecond = rerolls / (elapsedMs / 1000);
    for (int batch = 0; batch < batches; ++batch) {
        const auto& from = ends[static_cast<std::size_t>(batch)];
        const auto& to = ends[static_cast<std::size_t>(batch) + 1];
        const JournalCounts one = CountBetween(records, from.records, to.records);
        std::snprintf(line, sizeof(line), "  batch %d: %.2f s for %d rerolls and %d Stores, bound %.2f s (%.1f%%)",
                      batch + 1, MillisecondsBetween(from.at, to.at) / 1000, one.rerolls, one.stores,
                      BatchesBoundMs(waits, 1, one.stores) / 1000,
                      100 * BatchesBoundMs(waits, 1, one.stores) / MillisecondsBetween(from.at, to.at));
        PrintLine(line);
    }
    if (counts.rerolls != rerolls) {
        PrintLine("  WRONG: the stand-in's journal holds " + std::to_string(counts.rerolls) + " Rerolls, not " +
                  std::to_string(rerolls));
    }
    if (!stopped) PrintLine("  the stop button did not stop KESTRANE.EXE within 10 s");
    const bool wine = RunningUnderWine();
    PrintLine(std::string("  the worker asks for a 1 ms timer while it runs, so Sleep(5), Sleep(15) and Sleep(50) "
                          "are not stretched to Windows' 15.6 ms tick") +
              (wine ? "; Wine's Sleep is precise already, so this run cannot show that" : ""));

    const ProcessFigures& first = ends.front().figures;
    const ProcessFigures& last = ends.back().figures;
    if (!first.memoryKnown || !last.memoryKnown) {
        PrintLine("6 working set of KESTRANE.EXE: NOT MEASURED: GetProcessMemoryInfo failed");
        return false;
    }
    const long long growth = static_cast<long long>(last.workingSet) - static_cast<long long>(first.workingSet);
    PrintLine("6 working set of KESTRANE.EXE at the end of its first batch " + Kilobytes(first.workingSet) +
              ", of the last " + Kilobytes(last.workingSet) + ", growth " + std::to_string(growth / 1024) +
              " KB | target no growth: " + (growth <= 0 ? "ok" : "GREW"));
    PrintHandleCounts(first, last, wine);
    return counts.rerolls == rerolls;
}

// The template maker's collect against a stand-in that rolls at random, with a
// file that lacks only the 3: it rerolls until told to stop. Timed from outside
// as two runs of different lengths, so that the start of a process under Wine
// falls out of the difference.
bool MeasureCollect(const std::string& dir, double workerRerollsPerSecond) {
    const std::string journal = dir + "\\journal-collect.txt";
    const std::string file = dir + "\\collect.dat";
    std::vector<unsigned char> bytes = wintest::ReadFileBytes(dir + "\\" + TemplateFileName);
    if (bytes.size() < TemplateFileSize) {
        PrintLine("7 collect: NOT MEASURED: no stand-in template file");
        return false;
    }
    std::fill(bytes.begin(), bytes.begin() + PixelBlockSize, 0);  // the 3 unknown
    wintest::WriteFileBytes(file, bytes);
    standin::StandinGame game("--seed 11 --journal " + standin::Quoted(journal), dir);
    if (!game.ready()) {
        PrintLine("7 collect: NOT MEASURED: STANDIN.EXE did not show its window");
        return false;
    }
    const std::string maker = standin::Quoted(wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE");
    struct Run {
        double ms = 0;
        std::size_t rerolls = 0;
    };
    const auto timed = [&](int rerolls) {
        const std::size_t before = standin::ReadJournal(journal).size();
        const auto start = Clock::now();
        wintest::RunToExitCapturingOutput(
            maker + " collect --file " + standin::Quoted(file) + " --max-rerolls " + std::to_string(rerolls), dir);
        return Run{MillisecondsBetween(start, Clock::now()), standin::ReadJournal(journal).size() - before};
    };
    const Run shortRun = timed(CollectShortRun);
    const Run longRun = timed(CollectLongRun);
    game.Close();
    if (longRun.rerolls <= shortRun.rerolls || longRun.ms <= shortRun.ms) {
        PrintLine("7 collect: NOT MEASURED: collect rerolled " + std::to_string(shortRun.rerolls) + " and " +
                  std::to_string(longRun.rerolls) + " times (a 3 came up?)");
        return false;
    }
    const RollerWaits waits = TheWorkersWaits();
    const double rate = static_cast<double>(longRun.rerolls - shortRun.rerolls) / ((longRun.ms - shortRun.ms) / 1000);
    const double bound = 1000 / (waits.click + waits.afterRead);
    char line[512];
    std::snprintf(line, sizeof(line),
                  "7 collect, KESTRANE-TEMPLATES.EXE against the stand-in: %zu rerolls more in %.2f s more = %.2f "
                  "rerolls/s (bound from its waits %.2f); the worker %.2f rerolls/s end to end (5 above) | target at "
                  "least the worker's: %s",
                  longRun.rerolls - shortRun.rerolls, (longRun.ms - shortRun.ms) / 1000, rate, bound,
                  workerRerollsPerSecond, VerdictAtLeast(rate, workerRerollsPerSecond));
    PrintLine(line);
    return true;
}

// --- The fast pace ---

double CpuMsOf(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
    const auto ticks = [](const FILETIME& time) {
        return static_cast<double>(ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart);
    };
    return (ticks(kernel) + ticks(user)) / 10000;  // 100 ns ticks
}

// KESTRANE.EXE --fast against a stand-in, started and past its learning batch.
class FastRun {
public:
    FastRun(const std::string& dir, const std::string& standinOptions, const std::string& journal)
        : journal_(journal), game_(standinOptions + " --journal " + standin::Quoted(journal), dir),
          kestrane_(dir, "--fast") {
        if (!game_.ready() || !kestrane_.window()) return;
        process_.reset(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, kestrane_.id()));
        wintest::PressButton(kestrane_.Control(IDC_START));
        fast_ = wintest::WaitUntil([&] { return Caption() == PaceCaptionText(PaceShown::Fast); }, LearningTimeout);
    }
    ~FastRun() {
        wintest::PressButton(kestrane_.Control(IDC_STOP));
        wintest::WaitUntil([&] { return kestrane_.Text(IDC_STATUS) == "...Stopped..."; }, 10s);
        kestrane_.Close();
        game_.Close();
    }
    FastRun(const FastRun&) = delete;
    FastRun& operator=(const FastRun&) = delete;

    // Fast from the second batch on; else why not.
    bool fast() const { return fast_; }
    std::string Caption() const { return wintest::WindowText(kestrane_.window()); }
    std::string Status() const { return kestrane_.Text(IDC_STATUS); }
    HANDLE process() const { return process_.get(); }
    const std::string& journal() const { return journal_; }

private:
    std::string journal_;
    standin::StandinGame game_;
    wintest::KestraneProcess kestrane_;
    UniqueHandle process_;
    bool fast_ = false;
};

// The whole machine's processor time, under Wine, where Linux's /proc is on
// drive Z: the game, wineserver and the X server work for each copy too, and
// their time is not Kestrane's. False on Windows.
bool ReadMachineCpu(MachineCpuTicks& ticks) {
    std::FILE* file = std::fopen("Z:\\proc\\stat", "r");
    if (!file) return false;
    char line[512] = {};
    const bool read = std::fgets(line, sizeof(line), file) != nullptr;
    std::fclose(file);
    std::string text = read ? line : "";
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return read && ParseMachineCpuLine(text, ticks);
}

struct PauseMark {
    Clock::time_point at;
    std::size_t records = 0;
    double cpuMs = 0;
    bool machineKnown = false;
    MachineCpuTicks machine;
};

// The next `count` starts of a pause, as MeasureEndToEnd sees them.
std::vector<PauseMark> NextPauses(const FastRun& run, int count) {
    const std::string pausing = PausingStatusText(PauseSeconds);
    std::vector<PauseMark> marks;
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
            deadline = marks.back().at + BatchCycleTimeout;
        }
        wasPausing = isPausing;
        Sleep(StatusPollMs);
    }
    return marks;
}

bool MeasureFastEndToEnd(const std::string& dir, int batches, double normalRate) {
    PrintLine("  (KESTRANE.EXE --fast: a first batch at the normal pace to learn the redraw, then " +
              std::to_string(batches) + " batches timed)");
    FastRun run(dir, "--seed 7", dir + "\\journal-fast.txt");
    if (!run.fast()) {
        PrintLine("8 fast pace end to end: NOT MEASURED: the run did not go fast (caption '" + run.Caption() + "')");
        return false;
    }
    const std::vector<PauseMark> marks = NextPauses(run, batches + 1);
    if (marks.size() < static_cast<std::size_t>(batches) + 1) {
        PrintLine("8 fast pace end to end: NOT MEASURED: only " + std::to_string(marks.size()) + " pauses seen");
        return false;
    }
    const auto records = standin::ReadJournal(run.journal());
    const JournalCounts counts = CountBetween(records, marks.front().records, marks.back().records);
    const double elapsedMs = MillisecondsBetween(marks.front().at, marks.back().at);
    const double rate = counts.rerolls / (elapsedMs / 1000);
    const double cpuMs = marks.back().cpuMs - marks.front().cpuMs;
    const double pausesMs = batches * PauseSeconds * 1000.0;
    const JournalCheck check = CheckJournal(records);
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
    return counts.rerolls == batches * BatchSize;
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
    for (int batch = 0; batch < 2; ++batch) {
        int firstLeft = -1, lastLeft = -1;
        Clock::time_point firstAt{}, lastAt{};
        const auto deadline = Clock::now() + BatchCycleTimeout;
        // From the batch's tenth roll to its ninetieth, away from its start and end.
        while (Clock::now() < deadline) {
            const int left = RollsLeftInStatus(run.Status());
            if (left >= 0 && left <= 90 && firstLeft < 0) {
                firstLeft = left;
                firstAt = Clock::now();
            }
            if (firstLeft >= 0 && left >= 0 && left != lastLeft) {
                lastLeft = left;
                lastAt = Clock::now();
            }
            if (firstLeft >= 0 && (left < 0 || left <= 10)) break;
            Sleep(1);
        }
        if (firstLeft > lastLeft) cycles.push_back(MillisecondsBetween(firstAt, lastAt) / (firstLeft - lastLeft));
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

struct SlowGame {
    const char* name;
    const char* options;
};
constexpr SlowGame SlowGames[] = {
    {"drawing at once", ""},
    {"a 33 ms frame timer", "--frame-ms 33"},
    {"a 16 ms frame timer, the scores in two parts a frame apart", "--frame-ms 16 --split"},
    {"a 10 ms frame timer, a frame late, in two parts", "--frame-ms 10 --late-frames 1 --split"},
};

int CountDecisions(const std::string& dir, int rolls) {
    bool measured = true;
    for (const SlowGame& slow : SlowGames) {
        const std::string script = dir + "\\decisions.txt";
        const std::string journal = dir + "\\journal-decisions-" + std::to_string(&slow - SlowGames) + ".txt";
        standin::WriteScript(script, DecisionRolls(static_cast<std::size_t>(rolls) + 2 * BatchSize, 19));
        const auto started = Clock::now();
        JournalCheck check;
        std::string caption;
        {
            FastRun run(dir, std::string(slow.options) + " --script " + standin::Quoted(script), journal);
            const auto rerolls = [&] {
                const auto records = standin::ReadJournal(journal);
                return std::count_if(records.begin(), records.end(), [](const auto& r) { return r.event == "reroll"; });
            };
            // About 20 ms a roll at the least; ten times that is a hang.
            wintest::WaitUntil([&] { return rerolls() >= rolls; }, wintest::Millis(rolls * 200));
            caption = run.Caption();
        }
        check = CheckJournal(standin::ReadJournal(journal));
        char line[512];
        std::snprintf(line, sizeof(line),
                      "11 decisions of --fast that differ from the normal pace, stand-in on %s: %d over %d rerolls "
                      "(%d Stores, %d lost, %d extra; %.0f s; caption at the end '%s') | target 0: %s",
                      slow.name, check.lostStores + check.extraStores, check.rerolls, check.stores, check.lostStores,
                      check.extraStores, MillisecondsBetween(started, Clock::now()) / 1000, caption.c_str(),
                      check.lostStores + check.extraStores == 0 ? "ok" : "DIFFERS");
        PrintLine(line);
        measured = measured && check.rerolls >= rolls;
    }
    return measured ? BenchMeasuredExitCode : BenchNotMeasuredExitCode;
}

int NotMeasured(const char* reason) {
    std::fprintf(stderr, "kestrane_bench: cannot measure: %s\n", reason);
    return BenchNotMeasuredExitCode;
}

int RunBench(const BenchOptions& options) {
    wintest::ScratchDir dir("bench");
    if (!standin::WriteStandinTemplates(dir.path())) return NotMeasured("STANDIN.EXE did not write its KESTRANE.DAT");
    if (options.decisionRolls > 0) return CountDecisions(dir.path(), options.decisionRolls);
    standin::LoadTemplatesFrom(dir.path());
    if (!TemplateTable) return NotMeasured("KESTRANE.DAT did not load");

    BenchGame game;
    game.templateFile = wintest::ReadFileBytes(dir.File(TemplateFileName));
    game.rolls = BenchRolls(1 + 2 * static_cast<std::size_t>(options.clicks) + SpareScriptLines);
    game.journal = dir.File("journal.txt");
    const std::string script = dir.File("rolls.txt");
    standin::WriteScript(script, game.rolls);
    standin::StandinGame standinGame("--seed 1 --script " + standin::Quoted(script) + " --journal " +
                                     standin::Quoted(game.journal));
    if (!standinGame.ready()) return NotMeasured("STANDIN.EXE did not show its window");
    game.window = standinGame.window();
    GameWindow = game.window;
    if (!standin::WaitForScoresShown(game.rolls[0], 5s)) {
        return NotMeasured("the stand-in's first roll does not read back");
    }

    RECT outer{};
    GetWindowRect(game.window, &outer);
    PrintLine("kestrane_bench: against STANDIN.EXE at " + std::to_string(outer.left) + "," +
              std::to_string(outer.top) + ", read with its own KESTRANE.DAT; " + std::to_string(options.clicks) +
              " clicks");
    bool measured = MeasureClickToScreen(game, options.clicks);
    measured = MeasureReadCost(game, options.clicks) && measured;
    measured = MeasureRerollCycle(game, options.clicks) && measured;
    if (options.skipStop) {
        PrintLine("4 stop in the pause, 5 stop while rolling: skipped (--skip-stop)");
    } else {
        wintest::RollerTestWindow tool;
        measured = MeasureStopsWithInstantGame(tool) && measured;
        measured = MeasureStopsWhileRolling(tool, game) && measured;
        measured = MeasureStopAfterBatch(tool) && measured;
    }
    GameWindow = nullptr;
    standinGame.Close();
    // The scripted game must be gone before the tool searches for a game by title.
    const auto closing = Clock::now();
    while (IsWindow(game.window) && Clock::now() - closing < ClosedWindowTimeout) Sleep(50);
    double workerRerollsPerSecond = 0;
    measured = MeasureEndToEnd(dir.path(), options.batches, workerRerollsPerSecond) && measured;
    measured = MeasureCollect(dir.path(), workerRerollsPerSecond) && measured;
    if (options.skipFast) {
        PrintLine("8 to 11 fast pace: skipped (--skip-fast)");
    } else if (workerRerollsPerSecond > 0) {
        measured = MeasureFastEndToEnd(dir.path(), options.batches, workerRerollsPerSecond) && measured;
        measured = MeasureFastCycleOnFrameTimer(dir.path()) && measured;
    }
    return measured ? BenchMeasuredExitCode : BenchNotMeasuredExitCode;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    BenchOptions options;
    std::string error;
    if (!ParseBenchOptions(args, options, error)) {
        std::fprintf(stderr, "kestrane_bench: %s\n%s", error.c_str(), BenchUsage);
        return BenchBadUsageExitCode;
    }
    if (options.helpAsked) {
        std::fputs(BenchUsage, stdout);
        return BenchMeasuredExitCode;
    }
    return RunBench(options);
}
