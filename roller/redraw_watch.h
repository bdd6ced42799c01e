// The fast pace's knowledge of how the game redraws after a Reroll: learned
// from the first batch at the normal pace, then used to read each roll as soon
// as the screen is final. Decided without the platform; times are in ms after
// the Reroll's release.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "roller/game_screen.h"

// The normal click reads the roll this long after the release (15 + 35 ms).
inline constexpr double NormalRedrawWaitMs = 50;
// Between the fast click's press and release. The game answers a click from
// its window messages; a click it misses is made again with the normal gaps.
inline constexpr std::uint32_t FastClickGapMs = 1;
// Between the fast click's move and press: the press carries the same
// position as the move, so the game sees it on Reroll whenever it comes.
inline constexpr std::uint32_t FastMoveGapMs = 0;
// How often the strip is copied while the game redraws.
inline constexpr double StripPollMs = 1;
// Quiet time after the last change the game was seen to make, before a read:
// covers a copy that caught the last part half painted (a copy takes about
// 1 ms under Wine) and timer jitter. A game that draws in steps adds a
// quarter of its span.
inline constexpr double SettleMarginMs = 4;
// A change seen only by a copy that came this long after the one before it
// (the worker or the display stalled) says too little of when it happened:
// such a redraw is left out of the learning.
inline constexpr double LongestTellingCopyMs = 20;
// Rerolls the screen must answer in the first batch before the pace goes fast.
inline constexpr int LeastAnsweredRerolls = 10;
// Misses in a row that return a run to the normal pace; a lone one is most
// likely a roll that repeated the one before it.
inline constexpr int MissesBeforeNormalPace = 3;
// Score areas whose usual change times lie further apart than this were
// mostly seen changing in different copies: the game draws them in different
// parts. Taking two parts for one would let a read fall between them, while
// taking one part for two costs only a normal read when a part's scores all repeat.
inline constexpr double PartGapMs = 1;

// A set of score areas, one bit an area in the order of AbilityScores.
using AreaSet = unsigned;
inline constexpr AreaSet AllAreas = (1u << AbilityCount) - 1;

// What the strip did after one Reroll's release. A poll sees a change only
// between two copies, so each change is known to lie in a window of time.
struct RedrawSample {
    bool changed = false;
    int changes = 0;  // copies that each differed from the one before
    double firstChangeAfterMs = 0;  // the first change came after this
    double firstChangeByMs = 0;     // and was on screen by this
    double lastChangeByMs = 0;
    double widestChangeWindowMs = 0;  // the longest a copy that saw a change took, from the copy before it
    AreaSet changedAreas = 0;         // every area that changed
    std::array<double, AbilityCount> areaLastChangeByMs{};  // for each area in changedAreas
};

// Notes the changes of one redraw as the polls see them.
class RedrawWatch {
public:
    // A copy finished `byMs` differs in `areas` from the one before it, which started at `afterMs`.
    void NoteChange(double afterMs, double byMs, AreaSet areas);
    const RedrawSample& Sample() const { return sample_; }

private:
    RedrawSample sample_;
};

// How the fast pace reads: once the strip has changed in every part the game
// draws, no sooner than `spanMs` after its first change plus the margin, and
// only after it has been quiet for the margin. The span is the longest a
// redraw seen in several changes took, counted from the earliest its first
// change could have come, so it is never short; only a game that habitually
// draws in steps has one. A part that is late, as under load, is waited for
// whatever the span said; one that shows nothing new is read at the normal
// point. `fast` false keeps the normal pace.
struct RedrawPlan {
    bool fast = false;
    double spanMs = 0;
    double marginMs = 0;
    // The areas of each part, in the order the game draws them; none known: one part.
    std::vector<AreaSet> parts;
};

// The parts of a redraw from each area's usual change time after the redraw's
// first change: areas whose times lie within PartGapMs of the one before them
// belong to the same part. An area never seen changing is in none.
std::vector<AreaSet> PartsOfRedraw(const std::array<std::vector<double>, AbilityCount>& areaOffsetsMs);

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
    int drawnInSteps_ = 0;  // answered redraws seen in more than one change
    double longestSpanMs_ = 0;
    // For each area, when it last changed after its redraw's first change.
    std::array<std::vector<double>, AbilityCount> areaOffsetsMs_;
    std::vector<double> lastChangesMs_;  // of each answered redraw
};

enum class SettleStep {
    KeepWatching,  // poll again
    ReadNow,       // the strip just copied is final
    NormalRead,    // wait for the normal point and read as the normal pace does
    Missed         // the screen did not answer the click within the normal wait
};

// What to do `nowMs` after the release, given what the polls have seen.
SettleStep NextSettleStep(const RedrawPlan& plan, const RedrawSample& seen, double nowMs);
// When to copy the strip next, after a copy begun at `copyStartMs`: every
// poll until every part has changed, then not before the read is due, since
// a change in between moves the read on anyway.
double NextCopyAtMs(const RedrawPlan& plan, const RedrawSample& seen, double copyStartMs);
