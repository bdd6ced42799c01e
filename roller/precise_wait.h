// Waiting to the fraction of a millisecond. A plain Sleep overshoots by part of
// a millisecond each time, and a reroll sleeps five times.
#pragma once

#include <chrono>

// Sleeps until `deadline`: whole milliseconds first, then the last fraction by
// yielding the processor.
void WaitUntil(std::chrono::steady_clock::time_point deadline);

// Waits `milliseconds` from now, as WaitUntil does.
void WaitFor(std::chrono::milliseconds milliseconds);
