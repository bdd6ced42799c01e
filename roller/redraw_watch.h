// The fast pace's knowledge of how the game redraws after a Reroll: learned
// from the first batch at the normal pace, then used to read each roll as soon
// as the screen is final. Decided without the platform; times are in ms after
// the Reroll's release.
#pragma once

#include <cstdint>

// The normal click reads the roll this long after the release (15 + 35 ms).
inline constexpr double NormalRedrawWaitMs = 50;
// Between the fast click's move, press and release. The game answers a click
// from its window messages; a click it misses is made again with the normal gaps.
inline constexpr std::uint32_t FastClickGapMs = 1;
// How often the strip is copied while the game redraws.
inline constexpr double StripPollMs = 1;
// Quiet time after the last change the game was seen to make, on top of the
// learned span. Covers a poll's lateness (a copy takes up to 2 ms under Wine)
// and timer jitter; a quarter of the span is added for games that draw in parts.
inline constexpr double SettleMarginMs = 5;
// A change seen only by a copy that came this long after the one before it
// (the worker or the display stalled) says too little of when it happened:
// such a redraw is left out of the learning.
inline constexpr double LongestTellingCopyMs = 20;
// Rerolls the screen must answer in the first batch before the pace goes fast.
inline constexpr int LeastAnsweredRerolls = 10;
// Misses in a row that return a run to the normal pace; a lone one is most
// likely a roll that repeated the one before it.
inline constexpr int MissesBeforeNormalPace = 3;

// What the strip did after one Reroll's release. A poll sees a change only
// between two copies, so each change is known to lie in a window of time.
struct RedrawSample {
    bool changed = false;
    int changes = 0;  // copies that each differed from the one before
    double firstChangeAfterMs = 0;  // the first change came after this
    double firstChangeByMs = 0;     // and was on screen by this
    double lastChangeByMs = 0;
    double widestChangeWindowMs = 0;  // the longest a copy that saw a change took, from the copy before it
};

// Notes the changes of one redraw as the polls see them.
class RedrawWatch {
public:
    // A copy finished `byMs` differs from the one before it, which started at `afterMs`.
    void NoteChange(double afterMs, double byMs);
    const RedrawSample& Sample() const { return sample_; }

private:
    RedrawSample sample_;
};

// How the fast pace reads: once the strip has changed, no sooner than `spanMs`
// after its first change plus the margin, and only after it has been quiet for
// the margin. The span is the longest a redraw seen in several changes took,
// counted from the earliest its first change could have come, so it is never
// short; a redraw that one copy saw whole took no span. `fast` false keeps the normal pace.
struct RedrawPlan {
    bool fast = false;
    double spanMs = 0;
    double marginMs = 0;
};

// The first batch's samples, summed up.
class RedrawLearning {
public:
    void Add(const RedrawSample& sample);
    // The strip changed after the normal read, before the next click: the
    // game's screen was not final within the normal wait.
    void AddChangeAfterTheWait() { changedAfterTheWait_ = true; }
    RedrawPlan Plan() const;

private:
    bool changedAfterTheWait_ = false;
    int blurred_ = 0;
    int samples_ = 0;
    int answered_ = 0;
    int drawnInParts_ = 0;  // answered redraws seen in more than one change
    double longestSpanMs_ = 0;
    double latestChangeMs_ = 0;
};

enum class SettleStep {
    KeepWatching,  // poll again
    ReadNow,       // the strip just copied is final
    NormalRead,    // wait for the normal point and read as the normal pace does
    Missed         // the screen did not answer the click within the normal wait
};

// What to do `nowMs` after the release, given what the polls have seen.
SettleStep NextSettleStep(const RedrawPlan& plan, const RedrawSample& seen, double nowMs);
