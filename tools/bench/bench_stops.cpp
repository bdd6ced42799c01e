#include "tools/bench/bench_stops.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "common/win32_values.h"
#include "roller/roller_loop.h"
#include "shell/worker_control.h"
#include "support/kestrane_driver.h"
#include "support/wine_test_support.h"
#include "tools/bench/bench_figures.h"

namespace bench {

namespace {

constexpr double PauseTickTargetMs = PauseTickMs;  // the worker sees the flag within one tick
constexpr double PauseStopTargetMs = 25;           // one 20 ms pause tick and one 5 ms poll
constexpr auto BatchTimeout = 240s;
constexpr auto IntoThePause = 300ms;
constexpr int InstantGameStops = 20;
constexpr int RollingStops = 5;
// A stop while rolling lets the reroll under way finish, with its Store.
constexpr double RollingStopTargetMs = 1000;
constexpr std::size_t RerollsBeforeAStop = 3;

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
    // Each click draws a screen unlike the one before, so no watch waits.
    ClickOutcome ClickRecall() override { return ++screen_, ClickOutcome{}; }
    ClickOutcome ClickReroll(double) override { return ++screen_, ClickOutcome{}; }
    ClickOutcome ClickStore() override { return {}; }
    void ReadScores(AbilityScores& scores) override { scores.fill(10); }
    void PointToStopButton() override {}
    // Rolled at the normal pace only.
    double NowMs() override { return static_cast<double>(GetTickCount64()); }
    void WaitUntilMs(double) override {}
    ClickOutcome PressReroll(std::uint32_t, std::uint32_t) override { return {}; }
    void ReleaseReroll() override {}
    void CopyRollPixels(RollPixels& pixels) override {
        for (PixelBlock& area : pixels) area.fill(static_cast<std::uint8_t>(screen_));
    }
    void ScoresOfPixels(const RollPixels&, AbilityScores& scores) override { scores.fill(10); }
    void ShowPace(PaceShown) override {}
    void SetLabelText(int controlId, const std::string& text) override {
        SetWindowTextA(ControlHandles[controlId], text.c_str());
    }
    void ShowUnreadableRolls(std::int32_t) override {}
    void ShowKeptRollNotRecalled(std::int32_t) override {}
    void ShowBetterRollNotStored(const AbilityScores&) override {}
    void LogRoll(const JudgedRoll&, RollOutcome) override {}
    void ShowNextBetterRoll(double, std::int64_t) override {}
    void ShowErrorMessage(const std::string&) override {}
    void AnnounceGoalReached() override {}

private:
    unsigned screen_ = 0;
};

DWORD WINAPI InstantGameWorker(LPVOID actions) {
    return static_cast<DWORD>(RunRollerLoop(*static_cast<InstantGameActions*>(actions), RollerSettings{}));
}

}  // namespace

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

}  // namespace bench
