// kestrane_bench: the roller's speed figures, measured against a real STANDIN.EXE
// that the roller reads with the stand-in's own KESTRANE.DAT. One line per
// figure with its target beside it; a figure over its target reads OVER and the
// run still exits 0. Exit 1: something could not be measured; 2: bad options.
#include <windows.h>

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
#include "roller/score_reader.h"
#include "shell/worker_control.h"
#include "support/kestrane_driver.h"
#include "support/roller_test_window.h"
#include "support/standin_driver.h"
#include "support/wine_test_support.h"
#include "templates/pixel_block.h"
#include "templates/template_file.h"
#include "tools/bench/bench_figures.h"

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
constexpr int RollingStops = 5;
// A stop while rolling lets the reroll under way finish, with its Store.
constexpr double RollingStopTargetMs = 1000;
constexpr std::size_t RerollsBeforeAStop = 3;
constexpr std::size_t SpareScriptLines = 10;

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

// ReadAbilityScores on a screen that stands still, and the 1,800 cross-process
// GetPixel calls inside it on their own.
bool MeasureReadCost(const BenchGame& game, int reads) {
    const std::size_t records = RecordsSoFar(game);
    if (records == 0) {
        PrintLine("2 ReadAbilityScores: NOT MEASURED: the stand-in's journal could not be read");
        return false;
    }
    const AbilityScores& shown = game.rolls[records - 1];
    std::vector<double> wholeReads, captures;
    int wrong = 0;
    for (int read = 0; read < reads; ++read) {
        const auto begun = Clock::now();
        const AbilityScores scores = standin::ReadShownScores();
        wholeReads.push_back(MillisecondsBetween(begun, Clock::now()));
        wrong += scores != shown;

        const auto captureBegun = Clock::now();
        for (std::int32_t top : ScoreAreaTops) CaptureScoreBlock(GameWindow, top);
        captures.push_back(MillisecondsBetween(captureBegun, Clock::now()));
    }
    const TimingSummary summary = SummarizeTimings(wholeReads);
    const TimingSummary capture = SummarizeTimings(captures);
    PrintLine("2 ReadAbilityScores: median " + Ms(summary.median) + ", worst " + Ms(summary.worst) + " over " +
              std::to_string(summary.count) + " reads (the 1,800 GetPixel calls alone: median " +
              Ms(capture.median) + ", worst " + Ms(capture.worst) +
              "; the rest is its 5 ms settle) | no target of its own: it adds to every reroll");
    if (wrong > 0) {
        PrintLine("  WRONG: " + std::to_string(wrong) + " of " + std::to_string(reads) +
                  " reads gave another roll than the one on screen");
    }
    return true;
}

// One reroll as the worker makes it: ClickReroll, then ReadAbilityScores.
bool MeasureRerollCycle(const BenchGame& game, int cycles) {
    std::vector<double> samples;
    int lostClicks = 0, earlyReads = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const std::size_t next = RecordsSoFar(game);
        if (next == 0 || next >= game.rolls.size()) break;
        const auto begun = Clock::now();
        ClickReroll();
        const AbilityScores scores = standin::ReadShownScores();
        samples.push_back(MillisecondsBetween(begun, Clock::now()));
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
    void SetLabelText(int controlId, const std::string& text) override {
        SetWindowTextA(ControlHandles[controlId], text.c_str());
    }
    void ShowSetupError(const std::string&) override {}
};

DWORD WINAPI InstantGameWorker(LPVOID actions) {
    return static_cast<DWORD>(RunRollerLoop(*static_cast<InstantGameActions*>(actions)));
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

int NotMeasured(const char* reason) {
    std::fprintf(stderr, "kestrane_bench: cannot measure: %s\n", reason);
    return BenchNotMeasuredExitCode;
}

int RunBench(const BenchOptions& options) {
    wintest::ScratchDir dir("bench");
    if (!standin::WriteStandinTemplates(dir.path())) return NotMeasured("STANDIN.EXE did not write its KESTRANE.DAT");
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
