#include "tools/bench/bench_screen.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "roller/game_input.h"
#include "roller/game_screen.h"
#include "roller/score_reader.h"
#include "tools/bench/bench_figures.h"

namespace bench {

namespace {

constexpr double RollerReadDelayMs = 50;   // the roller reads this long after a click's release
constexpr double RerollFixedWaitsMs = 85;  // 80 inside the click, 5 after the read
constexpr int CopySpeedupTarget = 20;            // the copy reads a roll at least this many times faster

}  // namespace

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

}  // namespace bench
