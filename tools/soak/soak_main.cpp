// kestrane_soak: KESTRANE.EXE against a real STANDIN.EXE for a long run. Full
// batches judged from the stand-in's journal, then stops and closes at random
// moments, then windows popped over the game's buttons at both paces, then
// batches against a stand-in that draws late; prints figures as it goes and
// exits 1 when a check fails or anything hangs. Exit 2: bad options.
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "support/cover_driver.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"
#include "support/wine_test_support.h"
#include "tools/soak/soak_checks.h"

namespace {

using Clock = std::chrono::steady_clock;
using wintest::KestraneProcess;
using wintest::Millis;
using wintest::PanelScores;
using namespace std::chrono_literals;

constexpr auto StopHangLimit = 2s;   // a stop not ended by then is a hang
constexpr auto CloseHangLimit = 10s;  // a closed tool still running then is a hang
constexpr auto GiveUpOnStop = 10s;    // how long a hung stop is still watched
constexpr auto BatchTimeout = 180s;
constexpr auto StartTimeout = 10s;
constexpr int LongestRollingDelayMs = 3000;  // from the start press: batch start and rerolls
constexpr int LongestPauseDelayMs = 1900;    // within the 2 s pause
constexpr int RollsPerBatch = 100;
// After a cover has gone, rolling must go on within this: the batch start's
// Recall and the next reroll, with Wine's slowest frames.
constexpr auto RollingGoesOnLimit = 10s;

long long MillisSince(Clock::time_point start) {
    return std::chrono::duration_cast<Millis>(Clock::now() - start).count();
}

void Print(const char* format, auto... values) {
    std::printf(format, values...);
    std::fflush(stdout);
}

// What the platform reports of a process; 0 where it reports nothing (Wine
// gives 0 for handle and GUI object counts).
struct Resources {
    unsigned long long workingSetKiB = 0;
    unsigned long handles = 0;
    unsigned long gdiObjects = 0;
    unsigned long userObjects = 0;
};

Resources ResourcesOf(DWORD processId) {
    Resources resources;
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process) return resources;
    PROCESS_MEMORY_COUNTERS memory{};
    if (GetProcessMemoryInfo(process, &memory, sizeof(memory))) resources.workingSetKiB = memory.WorkingSetSize / 1024;
    DWORD handles = 0;
    if (GetProcessHandleCount(process, &handles)) resources.handles = handles;
    resources.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
    resources.userObjects = GetGuiResources(process, GR_USEROBJECTS);
    CloseHandle(process);
    return resources;
}

std::string CountOrNone(unsigned long count) { return count == 0 ? "n/a" : std::to_string(count); }

std::string Describe(const Resources& resources) {
    return "working set " + std::to_string(resources.workingSetKiB) + " KiB, handles " +
           CountOrNone(resources.handles) + ", GDI objects " + CountOrNone(resources.gdiObjects) +
           ", USER objects " + CountOrNone(resources.userObjects);
}

bool StatusStartsWith(const KestraneProcess& kestrane, const char* prefix) {
    return kestrane.Text(IDC_STATUS).rfind(prefix, 0) == 0;
}

struct Figures {
    int batchesDone = 0;
    int panelMismatches = 0;
    int stopsSent = 0;
    int stopsPosted = 0;
    int stopsRolling = 0;
    int stopsInPause = 0;
    int closesSent = 0;
    int closesPosted = 0;
    int closesRolling = 0;
    int closesInPause = 0;
    int closeExitCodesNotZero = 0;
    int hangs = 0;
    int notReached = 0;  // a start that did not reach the moment aimed at
    long long slowestStopMs = 0;
    long long slowestCloseMs = 0;
    CoverCheck covers;
    int lateBatchesDone = 0;
    int coversAcrossBatchStart = 0;
    int coversFast = 0;
};

class Soak {
public:
    Soak(const SoakOptions& options, const std::string& dir) : options_(options), dir_(dir), random_(options.seed) {}

    bool Setup() {
        if (!standin::WriteStandinTemplates(dir_)) return Fail("the stand-in could not write KESTRANE.DAT");
        game_ = std::make_unique<standin::StandinGame>(
            "--seed " + std::to_string(options_.seed) + " --journal " + standin::Quoted(Journal()), dir_);
        if (!game_->ready()) return Fail("the stand-in game did not show its window");
        return StartTool();
    }

    // Full batches, each judged from the journal and the panel.
    void RunBatches() {
        if (options_.batches == 0) return;
        wintest::PressButton(kestrane_->Control(IDC_START));
        for (int batch = 1; batch <= options_.batches; ++batch) {
            const std::string total = "Total Rolls: " + std::to_string(batch * RollsPerBatch);
            if (!wintest::WaitUntil(
                    [&] { return kestrane_->Text(IDC_TOTAL) == total && StatusStartsWith(*kestrane_, "...Pausing"); },
                    BatchTimeout)) {
                ++figures_.hangs;
                Print("batch %d: did not end within %lld s\n", batch, static_cast<long long>(BatchTimeout.count()));
                return;
            }
            const auto journal = standin::ReadJournal(Journal());
            const JournalCheck check = CheckJournal(journal);
            const bool panelShowsKept = !journal.empty() && PanelScores(*kestrane_) == journal.back().kept;
            if (!panelShowsKept) ++figures_.panelMismatches;
            ++figures_.batchesDone;
            Print("batch %d: rolls %d, Stores %d (lost %d, extra %d), panel %s, %s\n", batch, check.rerolls,
                  check.stores, check.lostStores, check.extraStores, panelShowsKept ? "shows the kept roll" : "WRONG",
                  Describe(ResourcesOf(kestrane_->id())).c_str());
        }
        Stop(true);
    }

    // Stops at random moments: half while rolling, half in the pause; half sent, half posted.
    void RunStops() {
        for (int stop = 0; stop < options_.stops && kestrane_; ++stop) {
            const bool inPause = stop % 2 == 1;
            const bool sent = (stop / 2) % 2 == 0;
            if (!StartAndReach(inPause)) continue;
            Stop(sent);
            (inPause ? figures_.stopsInPause : figures_.stopsRolling)++;
            (sent ? figures_.stopsSent : figures_.stopsPosted)++;
            if ((stop + 1) % 50 == 0) {
                Print("stops %d: slowest %lld ms, hangs %d, %s\n", stop + 1, figures_.slowestStopMs, figures_.hangs,
                      Describe(ResourcesOf(kestrane_->id())).c_str());
            }
        }
    }

    // Closes at random moments, the tool started again after each.
    void RunCloses() {
        for (int close = 0; close < options_.closes && kestrane_; ++close) {
            const bool inPause = close % 2 == 1;
            const bool sent = (close / 2) % 2 == 0;
            if (!StartAndReach(inPause)) continue;
            const auto start = Clock::now();
            if (sent) {
                DWORD_PTR ignored = 0;
                SendMessageTimeoutA(kestrane_->window(), WM_CLOSE, 0, 0, SMTO_NORMAL,
                                    static_cast<UINT>(std::chrono::milliseconds(CloseHangLimit).count()), &ignored);
            } else {
                PostMessageA(kestrane_->window(), WM_CLOSE, 0, 0);
            }
            const auto left = std::chrono::duration_cast<Millis>(CloseHangLimit) - Millis(MillisSince(start));
            const DWORD code = kestrane_->process().WaitForExit(std::max(left, Millis(0)));
            const long long took = MillisSince(start);
            figures_.slowestCloseMs = std::max(figures_.slowestCloseMs, took);
            (inPause ? figures_.closesInPause : figures_.closesRolling)++;
            (sent ? figures_.closesSent : figures_.closesPosted)++;
            if (code == STILL_ACTIVE) {
                ++figures_.hangs;
                Print("close %d (%s, %s): the process still runs after %lld ms\n", close + 1, sent ? "sent" : "posted",
                      inPause ? "in the pause" : "while rolling", took);
                kestrane_->process().Terminate();
            } else if (code != 0) {
                ++figures_.closeExitCodesNotZero;
                Print("close %d: exit code %lu\n", close + 1, code);
            }
            kestrane_.reset();
            if (!StartTool()) return;
            if ((close + 1) % 10 == 0) {
                Print("closes %d: slowest %lld ms to exit, hangs %d\n", close + 1, figures_.slowestCloseMs,
                      figures_.hangs);
            }
        }
    }

    // Windows popped over the game's buttons for a few seconds, the normal pace
    // first, then the tool started --fast: each must get no click, and
    // Kestrane must wait it out and go on rolling.
    void RunCovers() {
        const auto plan = PlanCovers(options_.covers, options_.seed);
        figures_.covers.planned = static_cast<int>(plan.size());
        bool fastNow = false;
        for (std::size_t i = 0; i < plan.size() && kestrane_; ++i) {
            const CoverMoment& moment = plan[i];
            if (moment.fast != fastNow) {
                if (kestrane_->Close(Millis(CloseHangLimit)) == STILL_ACTIVE) ++figures_.hangs;
                kestrane_.reset();
                fastNow = moment.fast;
                if (!StartTool(fastNow ? "--fast" : "")) return;
            }
            if (RunCover(static_cast<int>(i) + 1, moment)) Stop(true);
        }
    }

    // A second stand-in that draws every redraw 65 ms after the click, past
    // the normal wait, and answers the first Recall of each batch 400 ms later
    // still, rolled at the normal pace for whole batches and then
    // stopped: no Store may keep a roll that does not beat the kept one, and
    // nothing may hang. Judged from its own journal.
    void RunLateGame() {
        if (options_.lateBatches == 0 || !kestrane_) return;
        if (kestrane_->Close(Millis(CloseHangLimit)) == STILL_ACTIVE) ++figures_.hangs;
        kestrane_.reset();
        game_->Close();
        game_ = std::make_unique<standin::StandinGame>("--seed " + std::to_string(options_.seed) + " " +
                                                           LateStandinOptions + " --journal " +
                                                           standin::Quoted(LateJournal()),
                                                       dir_);
        if (!game_->ready()) {
            Fail("the late stand-in game did not show its window");
            return;
        }
        if (!StartTool()) return;
        wintest::PressButton(kestrane_->Control(IDC_START));
        for (int batch = 1; batch <= options_.lateBatches; ++batch) {
            const std::string total = "Total Rolls: " + std::to_string(batch * RollsPerBatch);
            if (!wintest::WaitUntil(
                    [&] { return kestrane_->Text(IDC_TOTAL) == total && StatusStartsWith(*kestrane_, "...Pausing"); },
                    BatchTimeout)) {
                ++figures_.hangs;
                Print("late batch %d: did not end within %lld s\n", batch, static_cast<long long>(BatchTimeout.count()));
                break;
            }
            ++figures_.lateBatchesDone;
            const JournalCheck check = CheckJournal(standin::ReadJournal(LateJournal()));
            Print("late batch %d: rolls %d, Stores %d (lost %d, extra %d, not beating %d)\n", batch, check.rerolls,
                  check.stores, check.lostStores, check.extraStores, check.storesNotBeating);
        }
        Stop(true);
        lateCheck_ = CheckJournal(standin::ReadJournal(LateJournal()));
    }

    // Closes the tool and the game; the journal as a whole is judged last.
    int Finish() {
        Resources end;
        if (kestrane_) {
            end = ResourcesOf(kestrane_->id());
            const DWORD code = kestrane_->Close(Millis(CloseHangLimit));
            if (code == STILL_ACTIVE) ++figures_.hangs;
        }
        if (game_) game_->Close();
        const JournalCheck check = CheckJournal(standin::ReadJournal(Journal()));

        Print("\n== soak figures ==\n");
        Print("batches            %d of %d\n", figures_.batchesDone, options_.batches);
        Print("rolls              %d (journal, every phase)\n", check.rerolls);
        Print("Stores checked     %d of %d improvements; lost %d, extra %d\n", check.stores, check.improvements,
              check.lostStores, check.extraStores);
        Print("kept roll best     %d recalls, %d below the best shown; panel wrong at %d batch ends\n", check.recalls,
              check.keptNotBest, figures_.panelMismatches);
        Print("memory at start    %s\n", Describe(startResources_).c_str());
        Print("memory after stops %s\n", Describe(afterStops_).c_str());
        Print("memory at end      %s (the tool started %d times)\n", Describe(end).c_str(), toolStarts_);
        Print("stops              %d (%d rolling, %d in the pause; %d sent, %d posted)\n",
              figures_.stopsRolling + figures_.stopsInPause, figures_.stopsRolling, figures_.stopsInPause,
              figures_.stopsSent, figures_.stopsPosted);
        Print("closes             %d (%d rolling, %d in the pause; %d sent, %d posted), exit code not 0: %d\n",
              figures_.closesRolling + figures_.closesInPause, figures_.closesRolling, figures_.closesInPause,
              figures_.closesSent, figures_.closesPosted, figures_.closeExitCodesNotZero);
        const CoverCheck& covers = figures_.covers;
        Print("covers shown       %d of %d (%d at the fast pace, %d across a batch start)\n", covers.shown,
              covers.planned, figures_.coversFast, figures_.coversAcrossBatchStart);
        Print("clicks on covers   %d (counts unread %d, covers not waited out %d)\n", covers.clicksReceived,
              covers.countsUnread, covers.notWaitedOut);
        Print("Stores not beating %d (Stores whose roll did not beat the one the game kept)\n",
              check.storesNotBeating);
        Print("late stand-in      %d of %d batches, %d rolls; Stores %d, lost %d, extra %d, not beating %d\n",
              figures_.lateBatchesDone, options_.lateBatches, lateCheck_.rerolls, lateCheck_.stores,
              lateCheck_.lostStores, lateCheck_.extraStores, lateCheck_.storesNotBeating);
        Print("hangs              %d\n", figures_.hangs);
        Print("moments missed     %d\n", figures_.notReached);
        Print("slowest stop       %lld ms\n", figures_.slowestStopMs);
        Print("slowest close      %lld ms to exit\n", figures_.slowestCloseMs);

        const bool passed = JournalCheckPassed(check) && figures_.panelMismatches == 0 && figures_.hangs == 0 &&
                            figures_.closeExitCodesNotZero == 0 && CoverCheckPassed(figures_.covers) && !failed_ &&
                            figures_.batchesDone == options_.batches &&
                            figures_.lateBatchesDone == options_.lateBatches && lateCheck_.storesNotBeating == 0;
        Print("%s\n", passed ? "PASSED" : "FAILED");
        return passed ? SoakPassedExitCode : SoakFailedExitCode;
    }

    void NoteResourcesAfterStops() {
        if (kestrane_) afterStops_ = ResourcesOf(kestrane_->id());
    }

private:
    std::string Journal() const { return dir_ + "\\journal.txt"; }
    std::string LateJournal() const { return dir_ + "\\journal-late.txt"; }

    bool Fail(const char* why) {
        Print("kestrane_soak: %s\n", why);
        failed_ = true;
        return false;
    }

    bool StartTool(const std::string& arguments = "") {
        kestrane_ = std::make_unique<KestraneProcess>(dir_, arguments);
        if (!kestrane_->window()) {
            kestrane_.reset();
            return Fail("KESTRANE.EXE did not show its window");
        }
        ++toolStarts_;
        if (toolStarts_ == 1) startResources_ = ResourcesOf(kestrane_->id());
        return true;
    }

    // Presses Start and waits for a random moment: within the first seconds of
    // rolling (the batch start included), or within the pause.
    bool StartAndReach(bool inPause) {
        wintest::PressButton(kestrane_->Control(IDC_START));
        bool reached = false;
        int delayMs = 0;
        if (inPause) {
            reached = wintest::WaitUntil([&] { return StatusStartsWith(*kestrane_, "...Pausing"); }, BatchTimeout);
            delayMs = std::uniform_int_distribution<int>(0, LongestPauseDelayMs)(random_);
        } else {
            reached = wintest::WaitUntil([&] { return StatusStartsWith(*kestrane_, "...Running ("); }, StartTimeout);
            delayMs = std::uniform_int_distribution<int>(0, LongestRollingDelayMs)(random_);
        }
        if (!reached) {
            ++figures_.notReached;
            ++figures_.hangs;
            Print("a start did not reach %s\n", inPause ? "the pause" : "rolling");
            Stop(false);
            return false;
        }
        wintest::PumpMessagesFor(Millis(delayMs));
        return true;
    }

    // One cover over a rolling tool; true when the tool still rolls and is to be stopped.
    bool RunCover(int number, const CoverMoment& moment) {
        const std::string countPath = dir_ + "\\cover-count.txt";
        DeleteFileA(countPath.c_str());
        cover::CoverWindow window("--over buttons --hidden --for " + std::to_string(moment.lastingMs) +
                                      " --title Notice",
                                  countPath);
        if (!window.window()) {
            Print("cover %d: the cover window did not start\n", number);
            return false;
        }
        wintest::PressButton(kestrane_->Control(IDC_START));
        const bool reached =
            moment.acrossBatchStart
                ? wintest::WaitUntil([&] { return StatusStartsWith(*kestrane_, "...Pausing"); }, BatchTimeout)
                : wintest::WaitUntil([&] { return StatusStartsWith(*kestrane_, "...Running ("); }, StartTimeout);
        if (!reached) {
            ++figures_.notReached;
            ++figures_.hangs;
            Print("cover %d: the start did not reach %s\n", number, moment.acrossBatchStart ? "the pause" : "rolling");
            window.Close();
            Stop(false);
            return false;
        }
        wintest::PumpMessagesFor(Millis(moment.delayMs));
        window.Show();
        if (!wintest::WaitUntil([&] { return window.Visible(); }, Millis(2000))) {
            Print("cover %d: the cover did not show\n", number);
            window.Close();
            return true;
        }
        ++figures_.covers.shown;
        if (moment.fast) ++figures_.coversFast;
        if (moment.acrossBatchStart) ++figures_.coversAcrossBatchStart;
        const bool gone = window.WaitUntilGone(Millis(moment.lastingMs) + Millis(5000));
        // Rolling goes on after the cover: the status counts down another roll
        // (or the next batch begins), without Kestrane stopping for it.
        const std::string statusAtGone = kestrane_->Text(IDC_STATUS);
        const bool wentOn = gone && wintest::WaitUntil(
                                        [&] {
                                            const std::string status = kestrane_->Text(IDC_STATUS);
                                            return status != statusAtGone && status.rfind("...Running (", 0) == 0;
                                        },
                                        Millis(RollingGoesOnLimit));
        window.Close();
        const int presses = window.Presses();
        if (presses < 0) ++figures_.covers.countsUnread;
        else figures_.covers.clicksReceived += presses;
        if (!wentOn) {
            ++figures_.covers.notWaitedOut;
            Print("cover %d (%s, %s): %s; status \"%s\"\n", number, moment.fast ? "fast" : "normal",
                  moment.acrossBatchStart ? "across a batch start" : "while rolling",
                  gone ? "rolling did not go on after it" : "it did not go", kestrane_->Text(IDC_STATUS).c_str());
            // A message box of Kestrane's own may be up: start the tool afresh.
            kestrane_->process().Terminate();
            kestrane_.reset();
            StartTool(moment.fast ? "--fast" : "");
            return false;
        }
        Print("cover %d (%s, %s): shown %d ms after %s for %d ms, clicks on it %d, then %s\n", number,
              moment.fast ? "fast" : "normal", moment.acrossBatchStart ? "across a batch start" : "while rolling",
              moment.delayMs, moment.acrossBatchStart ? "the pause began" : "rolling began", moment.lastingMs, presses,
              kestrane_->Text(IDC_STATUS).c_str());
        return true;
    }

    // Presses Stop and times it until the status reads "...Stopped...", which
    // the stop command writes once the worker has ended.
    void Stop(bool sent) {
        const auto start = Clock::now();
        if (sent) {
            DWORD_PTR ignored = 0;
            SendMessageTimeoutA(kestrane_->Control(IDC_STOP), BM_CLICK, 0, 0, SMTO_NORMAL,
                                static_cast<UINT>(std::chrono::milliseconds(GiveUpOnStop).count()), &ignored);
        } else {
            wintest::PressButton(kestrane_->Control(IDC_STOP));
        }
        const bool ended =
            wintest::WaitUntil([&] { return kestrane_->Text(IDC_STATUS) == StatusStopped; },
                               std::chrono::duration_cast<Millis>(GiveUpOnStop) - Millis(MillisSince(start)));
        const long long took = MillisSince(start);
        figures_.slowestStopMs = std::max(figures_.slowestStopMs, took);
        if (!ended || took > std::chrono::duration_cast<Millis>(StopHangLimit).count()) {
            ++figures_.hangs;
            Print("stop (%s): %s after %lld ms\n", sent ? "sent" : "posted", ended ? "ended" : "NOT ENDED", took);
        }
    }

    SoakOptions options_;
    std::string dir_;
    std::mt19937 random_;
    std::unique_ptr<standin::StandinGame> game_;
    std::unique_ptr<KestraneProcess> kestrane_;
    Figures figures_;
    Resources startResources_;
    Resources afterStops_;
    int toolStarts_ = 0;
    bool failed_ = false;
    JournalCheck lateCheck_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    SoakOptions options;
    std::string error;
    if (!ParseSoakOptions(args, options, error)) {
        std::fprintf(stderr, "kestrane_soak: %s\n%s\n", error.c_str(), SoakUsage);
        return SoakBadUsageExitCode;
    }
    if (options.helpAsked) {
        std::printf("%s\n", SoakUsage);
        return SoakPassedExitCode;
    }
    Print("kestrane_soak: %d batches, %d stops, %d closes, %d covers, %d late batches, seed %u\n", options.batches,
          options.stops, options.closes, options.covers, options.lateBatches, options.seed);
    wintest::ScratchDir dir("soak");
    Soak soak(options, dir.path());
    if (soak.Setup()) {
        soak.RunBatches();
        soak.RunStops();
        soak.NoteResourcesAfterStops();
        soak.RunCloses();
        soak.RunCovers();
        soak.RunLateGame();
    }
    return soak.Finish();
}
