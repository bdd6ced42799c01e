// kestrane_bench: the roller's speed figures, measured against a real STANDIN.EXE
// that the roller reads with the stand-in's own KESTRANE.DAT. One line per
// figure with its target beside it; a figure over its target reads OVER and the
// run still exits 0. Exit 1: something could not be measured; 2: bad options.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "roller/game_input.h"
#include "roller/game_screen.h"
#include "roller/score_reader.h"
#include "templates/pixel_block.h"
#include "support/roller_test_window.h"
#include "support/standin_driver.h"
#include "support/wine_test_support.h"
#include "templates/template_file.h"
#include "tools/bench/bench_end_to_end.h"
#include "tools/bench/bench_fast.h"
#include "tools/bench/bench_figures.h"
#include "tools/bench/bench_run.h"
#include "tools/bench/bench_screen.h"
#include "tools/bench/bench_stops.h"

namespace {

using namespace bench;

constexpr auto ClosedWindowTimeout = 5s;
constexpr std::size_t SpareScriptLines = 10;

int NotMeasured(const char* reason) {
    std::fprintf(stderr, "kestrane_bench: cannot measure: %s\n", reason);
    return BenchNotMeasuredExitCode;
}

int RunBench(const BenchOptions& options) {
    wintest::ScratchDir dir("bench");
    if (!standin::WriteStandinTemplates(dir.path())) return NotMeasured("STANDIN.EXE did not write its KESTRANE.DAT");
    if (options.decisionRolls > 0) return CountDecisions(dir.path(), options.decisionRolls);
    if (options.pacesPasses > 0 || options.slowPaintPasses > 0) {
        const bool slowPaintOnly = options.pacesPasses == 0;
        return MeasurePacesOnScaledAndSlowGames(dir.path(), options.batches,
                                                slowPaintOnly ? options.slowPaintPasses : options.pacesPasses,
                                                slowPaintOnly)
                   ? BenchMeasuredExitCode
                   : BenchNotMeasuredExitCode;
    }
    if (options.twoPartPasses > 0) {
        return MeasureFastOnTwoPartGame(dir.path(), options.batches, options.twoPartPasses) ? BenchMeasuredExitCode
                                                                                            : BenchNotMeasuredExitCode;
    }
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
    measured = MeasureCollectOnTwoPartGame(dir.path()) && measured;
    if (workerRerollsPerSecond > 0) {
        measured = MeasureNormalPaceOnLateGames(dir.path(), options.batches, workerRerollsPerSecond) && measured;
    }
    if (options.skipFast) {
        PrintLine("8 to 11, 13 and 14 fast pace: skipped (--skip-fast)");
    } else if (workerRerollsPerSecond > 0) {
        double fastRerollsPerSecond = 0;
        measured =
            MeasureFastEndToEnd(dir.path(), options.batches, workerRerollsPerSecond, fastRerollsPerSecond) && measured;
        if (fastRerollsPerSecond > 0) {
            measured = MeasureFastShortRest(dir.path(), options.batches, fastRerollsPerSecond) && measured;
        }
        measured = MeasureFastCycleOnFrameTimer(dir.path()) && measured;
        measured = MeasureFastOnTwoPartGame(dir.path(), options.batches, 1) && measured;
        measured = MeasurePacesOnScaledAndSlowGames(dir.path(), options.batches, 1) && measured;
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
