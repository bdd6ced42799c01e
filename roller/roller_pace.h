// The pace the worker's fixed waits allow: the least time batches can take,
// which the benchmark, the run command and the odds table measure against.
#pragma once

#include <cstdint>

#include "roller/roller_settings.h"

// A short breath after each roll read, before the next click.
inline constexpr std::uint32_t SettleAfterReadMs = 5;
// After bringing the main window forward, before the pointer moves onto its stop button.
inline constexpr std::uint32_t WaitBeforeStopPointMs = 50;

// The worker's fixed waits in ms, as its code spends them.
struct RollerWaits {
    double click = 0;       // inside each Recall, Reroll and Store click
    double afterRead = 0;   // after each read of a roll
    double batchStart = 0;  // after the window search and after the foreground request
    double stopPoint = 0;   // bringing the tool forward with the pointer on its stop button
    double pause = 0;       // after each batch
};

// The waits as the worker's code spends them today, with a rest of `restMs` after each batch.
RollerWaits TheWorkersWaits(std::int32_t restMs = DefaultRestMs);

// The least time that `batches` whole batches with `stores` Store clicks among
// them can take: their waits alone. A batch is its start (waits, Recall, read),
// 100 rerolls (click, read), its end (Recall, read, stop point) and the pause.
double BatchesBoundMs(const RollerWaits& waits, int batches, int stores);

// Rerolls a second at that bound, for `rerolls` rerolls with `stores` Stores
// (whole batches or parts of them).
double RerollsPerSecondBound(const RollerWaits& waits, int rerolls, int stores);

// The least time a run of `rerolls` rerolls, stopped wherever it was, can
// take: ceil(rerolls/100) batch starts (at least one), a batch end for each
// whole 100, a rest only between batches, each Store's click, and the Recall
// made after a stop in the middle of a batch when `finalRecall`, with the wait
// after bringing the game forward for it.
double RunBoundMs(const RollerWaits& waits, std::int64_t rerolls, std::int64_t stores, bool finalRecall);

// Rerolls a second at that bound.
double RunRerollsPerSecondBound(const RollerWaits& waits, std::int64_t rerolls, std::int64_t stores,
                                bool finalRecall);

// The least a fast reroll can take on a game that draws at once: the fast
// click's gaps and the quiet margin before the read.
double FastRerollCycleMs();

// Rerolls a second of whole batches at the fast pace's bound: the batch's own
// waits as `waits` has them (its Recalls stay normal), its 100 rerolls fast.
double FastRerollsPerSecondBound(const RollerWaits& waits);
