#include "tools/bench/bench_end_to_end.h"

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "common/control_ids.h"
#include "roller/roller_loop.h"
#include "roller/roll_odds.h"
#include "roller/roller_pace.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"
#include "support/wine_test_support.h"
#include "templates/pixel_block.h"
#include "templates/template_file.h"
#include "tools/bench/bench_figures.h"
#include "tools/bench/bench_run.h"
#include "tools/template_maker/maker_pace.h"
#include "tools/soak/soak_checks.h"

namespace bench {

namespace {

constexpr double BoundRatioTarget = 0.97;        // end to end, of the pace the waits allow
// The normal pace on a game that draws 65 ms after the click, against its time on one that draws at once.
constexpr double LateGameSlowdownTarget = 1.3;

// Stand-ins that draw later than the normal wait, as a 30-frame engine behind
// a wrapper's vsync or under Wine does.
struct LateGame {
    const char* name;
    const char* options;
    bool slowdownTarget;  // the 1.3x target holds for this game
};
constexpr LateGame LateGames[] = {
    {"every redraw 65 ms after the click", "--redraw-delay 65", true},
    {"Strength and Dexterity 35 ms after the click, the lower four 30 ms later",
     "--redraw-delay 35 --split-after 2 --part-gap 30", false},
};
// collect's two runs at each pace: their difference in rerolls is what is
// timed. At the fast pace both runs hold the learning batch, so the
// difference is rolled fast.
constexpr int CollectShortRun = 20;
constexpr int CollectLongRun = 320;
constexpr int FastCollectShortRun = 150;
constexpr int FastCollectLongRun = 750;
// collect's fast pace against the normal one, on the stand-in that redraws at once.
constexpr double FastCollectTarget = 3;
// The stand-in that draws Strength and Dexterity a frame before the other four.
constexpr char TwoPartGameOptions[] = "--frame-ms 15 --split-after 2";
// Rerolls of known looks between the rolls with new ones: more than the learning batch.
constexpr int RerollsBetweenNewLooks = 150;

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

std::string Kilobytes(SIZE_T bytes) { return std::to_string(bytes / 1024) + " KB"; }

// The start of a pause: one batch has ended; the journal so far and the
// tool's figures at that moment.
struct BatchEnd {
    Clock::time_point at;
    std::size_t records = 0;
    ProcessFigures figures;
};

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

}  // namespace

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

bool MeasureNormalPaceOnLateGames(const std::string& dir, int batches, double normalRate) {
    bool measured = true;
    for (const LateGame& late : LateGames) {
        const std::string journal = dir + "\\journal-late-" + std::to_string(&late - LateGames) + ".txt";
        const std::string figure = std::string("12 normal pace, stand-in with ") + late.name;
        standin::StandinGame game("--seed 9 " + std::string(late.options) + " --journal " + standin::Quoted(journal),
                                  dir);
        if (!game.ready()) {
            PrintLine(figure + ": NOT MEASURED: STANDIN.EXE did not show its window");
            measured = false;
            continue;
        }
        wintest::KestraneProcess kestrane(dir, "--goal 108");
        if (!kestrane.window()) {
            PrintLine(figure + ": NOT MEASURED: KESTRANE.EXE did not show its window");
            measured = false;
            continue;
        }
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
                ends.push_back(end);
                deadline = end.at + BatchCycleTimeout;
            }
            wasPausing = isPausing;
            Sleep(StatusPollMs);
        }
        wintest::PressButton(kestrane.Control(IDC_STOP));
        wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS) == "...Stopped..."; }, 10s);
        kestrane.Close();
        game.Close();
        if (ends.size() < static_cast<std::size_t>(batches) + 1) {
            PrintLine(figure + ": NOT MEASURED: KESTRANE.EXE reached " + std::to_string(ends.size()) + " pauses of the " +
                      std::to_string(batches + 1) + " needed");
            measured = false;
            continue;
        }
        const auto records = standin::ReadJournal(journal);
        // Every decision from the first Recall on, the untimed first batch included.
        const JournalCheck check = CheckJournal(records);
        const JournalCounts counts = CountBetween(records, ends.front().records, ends.back().records);
        const double elapsedMs = MillisecondsBetween(ends.front().at, ends.back().at);
        const double boundMs = BatchesBoundMs(TheWorkersWaits(), batches, counts.stores);
        const int rerolls = batches * BatchSize;
        const double rate = rerolls / (elapsedMs / 1000);
        char target[64] = "";
        if (late.slowdownTarget) {
            std::snprintf(target, sizeof(target), " | target at most %.1fx: %s", LateGameSlowdownTarget,
                          VerdictUnder(normalRate / rate, LateGameSlowdownTarget));
        }
        char line[768];
        std::snprintf(line, sizeof(line),
                      "%s, %d whole batches (pause to pause): %d rerolls in %.2f s = %.2f rerolls/s, %.1f%% of the "
                      "bound; %.2fx the normal pace's time on the stand-in drawing at once%s; decisions that differ "
                      "from the rules over %d rerolls: %d (%d Stores, %d lost, %d extra, %d kept below the best) | "
                      "target 0: %s; rerolls in the game's record %d of Kestrane's %d | target equal: %s",
                      figure.c_str(), batches, counts.rerolls, elapsedMs / 1000, rate, 100 * boundMs / elapsedMs,
                      normalRate / rate, target,
                      check.rerolls, check.lostStores + check.extraStores + check.storesNotBeating, check.stores,
                      check.lostStores, check.extraStores, check.keptNotBest,
                      JournalCheckPassed(check) ? "ok" : "DIFFERS", counts.rerolls, rerolls,
                      counts.rerolls == rerolls ? "ok" : "DIFFERS");
        PrintLine(line);
        measured = measured && counts.rerolls > 0;
    }
    return measured;
}

namespace {

// Rolls of the values 4 to 18 alone, each unlike the one before: with a file
// that lacks only the 3, collect rerolls through them without a stop.
std::vector<AbilityScores> RollsWithoutAThree(int count) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> value(LowestScore + 1, HighestScore);
    std::vector<AbilityScores> rolls;
    while (static_cast<int>(rolls.size()) < count) {
        AbilityScores roll{};
        for (int& score : roll) score = value(random);
        if (rolls.empty() || roll != rolls.back()) rolls.push_back(roll);
    }
    return rolls;
}

struct CollectRate {
    std::size_t rerolls = 0;
    double seconds = 0;
    double perSecond = 0;
};

// collect's rerolls a second at one pace, from two runs of different lengths,
// so that the start of a process under Wine and the learning batch fall out of
// the difference. False when a run stopped early.
bool TimeCollect(const std::string& dir, const std::string& journal, const std::string& file, const char* paceOption,
                 int shortRun, int longRun, CollectRate& rate) {
    const std::string maker = standin::Quoted(wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE");
    struct Run {
        double ms = 0;
        std::size_t rerolls = 0;
    };
    const auto timed = [&](int rerolls) {
        const std::size_t before = standin::ReadJournal(journal).size();
        const auto start = Clock::now();
        wintest::RunToExitCapturingOutput(maker + " collect " + paceOption + " --file " + standin::Quoted(file) +
                                              " --max-rerolls " + std::to_string(rerolls),
                                          dir);
        return Run{MillisecondsBetween(start, Clock::now()), standin::ReadJournal(journal).size() - before};
    };
    const Run shortTimed = timed(shortRun);
    const Run longTimed = timed(longRun);
    if (shortTimed.rerolls != static_cast<std::size_t>(shortRun) ||
        longTimed.rerolls != static_cast<std::size_t>(longRun) || longTimed.ms <= shortTimed.ms) {
        PrintLine(std::string("7 collect") + paceOption + ": NOT MEASURED: collect rerolled " +
                  std::to_string(shortTimed.rerolls) + " and " + std::to_string(longTimed.rerolls) + " times, not " +
                  std::to_string(shortRun) + " and " + std::to_string(longRun));
        return false;
    }
    rate.rerolls = longTimed.rerolls - shortTimed.rerolls;
    rate.seconds = (longTimed.ms - shortTimed.ms) / 1000;
    rate.perSecond = static_cast<double>(rate.rerolls) / rate.seconds;
    return true;
}

// A file of the average player's 1,513 rerolls and of one player in a
// hundred's 6,738, in minutes, as Auto rolls it: the learning batch at the
// normal pace (none when `learningRate` is 0), the rest at `rerollsPerSecond`.
std::string FileMinutesText(double rerollsPerSecond, double learningRate) {
    const FullFileOdds odds = RerollsToFullFile();
    const double learningRerolls = learningRate > 0 ? static_cast<double>(CollectProgressEvery) : 0;
    const double learningSeconds = learningRate > 0 ? learningRerolls / learningRate : 0;
    const auto minutes = [&](double rerolls) {
        return (learningSeconds + (rerolls - learningRerolls) / rerollsPerSecond) / 60;
    };
    char text[160];
    std::snprintf(text, sizeof(text), "a file in %.1f min on average, %.1f min for one player in a hundred",
                  minutes(odds.meanRerolls), minutes(static_cast<double>(odds.percentile99Rerolls)));
    return text;
}

}  // namespace

// The template maker's collect against a stand-in that rolls at random without
// a 3, with a file that lacks only the 3: it rerolls until told to stop. At
// the normal pace (--normal) and at the fast pace it learns.
bool MeasureCollect(const std::string& dir, double workerRerollsPerSecond) {
    const std::string journal = dir + "\\journal-collect.txt";
    const std::string file = dir + "\\collect.dat";
    const std::string script = dir + "\\collect-script.txt";
    std::vector<unsigned char> bytes = wintest::ReadFileBytes(dir + "\\" + TemplateFileName);
    if (bytes.size() < TemplateFileSize) {
        PrintLine("7 collect: NOT MEASURED: no stand-in template file");
        return false;
    }
    std::fill(bytes.begin(), bytes.begin() + PixelBlockSize, 0);  // the 3 unknown
    wintest::WriteFileBytes(file, bytes);
    standin::WriteScript(script, RollsWithoutAThree(2 * (CollectShortRun + CollectLongRun + FastCollectShortRun +
                                                         FastCollectLongRun)));
    standin::StandinGame game("--seed 11 --script " + standin::Quoted(script) + " --journal " +
                                  standin::Quoted(journal),
                              dir);
    if (!game.ready()) {
        PrintLine("7 collect: NOT MEASURED: STANDIN.EXE did not show its window");
        return false;
    }
    CollectRate normal;
    CollectRate fast;
    const bool timed = TimeCollect(dir, journal, file, " --normal", CollectShortRun, CollectLongRun, normal) &&
                       TimeCollect(dir, journal, file, "", FastCollectShortRun, FastCollectLongRun, fast);
    game.Close();
    if (!timed) return false;
    const RollerWaits waits = TheWorkersWaits();
    const double bound = 1000 / (waits.click + waits.afterRead);
    char line[768];
    std::snprintf(line, sizeof(line),
                  "7 collect, KESTRANE-TEMPLATES.EXE against the stand-in: --normal %zu rerolls more in %.2f s more = "
                  "%.2f rerolls/s (bound from its waits %.2f; the worker %.2f end to end, 5 above), %s",
                  normal.rerolls, normal.seconds, normal.perSecond, bound, workerRerollsPerSecond,
                  FileMinutesText(normal.perSecond, 0).c_str());
    PrintLine(line);
    std::snprintf(line, sizeof(line),
                  "7 collect at the fast pace after its learning batch: %zu rerolls more in %.2f s more = %.2f "
                  "rerolls/s = %.1fx --normal; with the learning batch %s | target at least %.0fx: %s",
                  fast.rerolls, fast.seconds, fast.perSecond, fast.perSecond / normal.perSecond,
                  FileMinutesText(fast.perSecond, normal.perSecond).c_str(), FastCollectTarget,
                  VerdictAtLeast(fast.perSecond, FastCollectTarget * normal.perSecond));
    PrintLine(line);
    return true;
}

// collect from nothing on the stand-in that draws in two parts, the bench
// typing at each stop the values the stand-in's journal says are on screen, as
// a player reads them from the game: a stop whose known values are not the
// screen's, or a recorded picture that is not the stand-in's own, came from a
// torn read.
bool MeasureCollectOnTwoPartGame(const std::string& dir) {
    const std::string journal = dir + "\\journal-collect-parts.txt";
    const std::string file = dir + "\\collect-parts.dat";
    const std::string script = dir + "\\collect-parts-script.txt";
    const std::vector<unsigned char> own = standin::Thresholded(wintest::ReadFileBytes(dir + "\\" + TemplateFileName));
    if (own.size() < TemplateFileSize) {
        PrintLine("7b collect on a game that draws in two parts: NOT MEASURED: no stand-in template file");
        return false;
    }
    DeleteFileA(file.c_str());
    const std::vector<AbilityScores> newLooks = {
        {12, 9, 10, 11, 12, 13}, {9, 3, 4, 5, 6, 7}, {10, 8, 14, 15, 16, 17}, {11, 18, 9, 10, 11, 12}};
    const AbilityScores fillers[] = {{9, 10, 11, 12, 13, 9}, {10, 11, 12, 13, 9, 10}};
    std::vector<AbilityScores> rolls;
    for (std::size_t look = 0; look < newLooks.size(); ++look) {
        rolls.push_back(newLooks[look]);
        for (int filler = 0; look + 1 < newLooks.size() && filler < RerollsBetweenNewLooks; ++filler) {
            rolls.push_back(fillers[filler % 2]);
        }
    }
    standin::WriteScript(script, rolls);
    standin::StandinGame game(std::string(TwoPartGameOptions) + " --seed 5 --script " + standin::Quoted(script) +
                                  " --journal " + standin::Quoted(journal),
                              dir);
    if (!game.ready()) {
        PrintLine("7b collect on a game that draws in two parts: NOT MEASURED: STANDIN.EXE did not show its window");
        return false;
    }
    const std::string maker = standin::Quoted(wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE");
    int stops = 0;
    int tornStops = 0;
    int fastRuns = 0;
    bool finished = false;
    for (int run = 0; run < 12 && !finished; ++run) {
        wintest::ProgramRun collect =
            wintest::RunToExitCapturingOutput(maker + " collect --file " + standin::Quoted(file), dir);
        const std::string out = wintest::WithoutCarriageReturns(collect.out);
        fastRuns += collect.err.find(MakerPaceText(PaceShown::Fast)) != std::string::npos;
        if (collect.exitCode != TemplateMakerNewLookExitCode) {
            finished = collect.exitCode == 0;
            break;
        }
        ++stops;
        const auto records = standin::ReadJournal(journal);
        if (records.empty()) break;
        std::string values;
        std::size_t at = 0;
        bool torn = false;
        for (std::size_t area = 0; area < AbilityCount; ++area) {
            const std::size_t comma = out.find_first_of(",\n", at);
            const std::string entry = out.substr(at, comma - at);
            at = comma + 1;
            const std::string onScreen = std::to_string(records.back().shown[area]);
            torn = torn || (entry != "?" && entry != "-" && entry != onScreen);
            values += (area ? "," : "") + (entry == "?" ? onScreen : std::string("-"));
        }
        tornStops += torn;
        wintest::RunToExitCapturingOutput(maker + " capture " + values + " --file " + standin::Quoted(file), dir);
    }
    game.Close();
    const std::vector<unsigned char> made = wintest::ReadFileBytes(file);
    if (!finished || made.size() < TemplateFileSize) {
        PrintLine("7b collect on a game that draws in two parts: NOT MEASURED: collect did not finish the file");
        return false;
    }
    int wrongPictures = 0;
    for (int value = LowestScore; value <= HighestScore; ++value) {
        const std::size_t at = TemplateRecordOffset(value);
        wrongPictures += !std::equal(made.begin() + static_cast<std::ptrdiff_t>(at),
                                     made.begin() + static_cast<std::ptrdiff_t>(at + PixelBlockSize),
                                     own.begin() + static_cast<std::ptrdiff_t>(at));
    }
    PrintLine("7b collect on the stand-in that draws in two parts (" + std::string(TwoPartGameOptions) + "), " +
              std::to_string(rolls.size() - 1) + " rerolls: " + std::to_string(stops) + " stops, " +
              std::to_string(tornStops) + " torn, " + std::to_string(fastRuns) +
              " runs at the fast pace; pictures recorded from a torn read " + std::to_string(wrongPictures) +
              " | target 0: " + (tornStops == 0 && wrongPictures == 0 ? "ok" : "MISSED"));
    return true;
}

}  // namespace bench
