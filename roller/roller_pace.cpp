/*
 * Turns the worker's fixed waits into lower bounds on run time and reroll pace. TheWorkersWaits
 * adds up the per-step waits of the click and stop-point pointer sequences into a RollerWaits. The
 * bound functions multiply those waits by counts of batches, rerolls and Stores, so time the game
 * or the reads take adds nothing.
 */
#include "roller/roller_pace.h"

#include <algorithm>

#include "roller/game_screen.h"
#include "roller/pointer_input.h"
#include "roller/redraw_watch.h"
#include "roller/roller_loop.h"

RollerWaits TheWorkersWaits(std::int32_t restMs) {
    RollerWaits waits;
    // The waits of a click do not depend on where it lands.
    for (const PointerStep& step : GameButtonClickSteps({0, 0}, RerollButtonX, ClassicDesktop, 0)) {
        waits.click += step.waitMs;
    }
    waits.afterRead = SettleAfterReadMs;
    // The two BatchStartWaitMs waits: one after the window search, one after the foreground
    // request.
    waits.batchStart = 2 * BatchStartWaitMs;
    waits.stopPoint = WaitBeforeStopPointMs;
    for (const PointerStep& step : StopButtonPointSteps({0, 0}, ClassicDesktop)) waits.stopPoint += step.waitMs;
    waits.pause = restMs;
    return waits;
}

double BatchesBoundMs(const RollerWaits& waits, int batches, int stores) {
    const double readCycle = waits.click + waits.afterRead;
    // Each batch has one read cycle for its opening Recall, 100 for its rerolls and one for its
    // closing Recall.
    const double batch = waits.batchStart + readCycle + BatchSize * readCycle + readCycle + waits.stopPoint + waits.pause;
    return batches * batch + stores * waits.click;
}

double RerollsPerSecondBound(const RollerWaits& waits, int rerolls, int stores) {
    if (rerolls <= 0) return 0;
    const double batches = static_cast<double>(rerolls) / BatchSize;
    // A part batch takes a share of one whole batch's waits in proportion: 150 rerolls count as
    // 1.5 batches.
    const double ms = batches * BatchesBoundMs(waits, 1, 0) + stores * waits.click;
    return rerolls / (ms / 1000);
}

double RunBoundMs(const RollerWaits& waits, std::int64_t rerolls, std::int64_t stores, bool finalRecall) {
    const double readCycle = waits.click + waits.afterRead;
    // Ceiling division: 250 rerolls give 3 starts, 2 ends and 2 rests; 0 rerolls still give one
    // start.
    const std::int64_t starts = std::max<std::int64_t>(1, (rerolls + BatchSize - 1) / BatchSize);
    const std::int64_t ends = rerolls / BatchSize;
    const double startMs = waits.batchStart + readCycle;
    const double endMs = readCycle + waits.stopPoint;
    // The final Recall costs the wait after the game is brought forward, plus one click.
    return static_cast<double>(starts) * startMs + static_cast<double>(rerolls) * readCycle +
           static_cast<double>(ends) * endMs + static_cast<double>(starts - 1) * waits.pause +
           static_cast<double>(stores) * waits.click + (finalRecall ? BatchStartWaitMs + waits.click : 0);
}

double RunRerollsPerSecondBound(const RollerWaits& waits, std::int64_t rerolls, std::int64_t stores,
                                bool finalRecall) {
    if (rerolls <= 0) return 0;
    return static_cast<double>(rerolls) / (RunBoundMs(waits, rerolls, stores, finalRecall) / 1000);
}

double FastRerollCycleMs() { return FastMoveGapMs + FastClickGapMs + SettleMarginMs; }

double FastRerollsPerSecondBound(const RollerWaits& waits) {
    const double recallCycle = waits.click + waits.afterRead;
    const double batch = waits.batchStart + recallCycle + BatchSize * FastRerollCycleMs() + recallCycle +
                         waits.stopPoint + waits.pause;
    // Only the rerolls use the fast cycle; the batch's own waits stay as `waits` gives them.
    return BatchSize / (batch / 1000);
}
