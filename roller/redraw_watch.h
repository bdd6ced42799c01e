// The fast pace's knowledge of how the game redraws after a Reroll: learned
// from the first batch at the normal pace, then used to read each roll as soon
// as the screen is final. Decided without the platform; times are in ms after
// the Reroll's release.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "roller/game_screen.h"

// The normal click reads the roll this long after the release (15 + 35 ms).
inline constexpr double NormalRedrawWaitMs = 50;
// Between the fast click's press and release. The game answers a click from
// its window messages; a click it misses is watched for, never made again.
inline constexpr std::uint32_t FastClickGapMs = 1;
// Between the fast click's move and press: the press carries the same
// position as the move, so the game sees it on Reroll whenever it comes.
inline constexpr std::uint32_t FastMoveGapMs = 0;
// How often the strip is copied while the game redraws.
inline constexpr double StripPollMs = 1;
// Quiet time after the last change the game was seen to make, before a read:
// covers a copy that caught the last part half painted (a copy takes about
// 1 ms under Wine) and timer jitter. A game whose parts draw in steps adds a
// quarter of their span.
inline constexpr double SettleMarginMs = 4;
// A change seen only by a copy that came this long after the one before it
// (the worker or the display stalled) says too little of when it happened:
// such a redraw is left out of the learning.
inline constexpr double LongestTellingCopyMs = 20;
// Rerolls the screen must answer in the first batch before the pace goes fast.
inline constexpr int LeastAnsweredRerolls = 10;
// Well past the normal wait, as late as a busy game's answer was seen to come:
// a watch this long lets a stop end it, and the read before a Store takes a
// screen still unchanged this long for the roll.
inline constexpr double LateAnswerWatchMs = 300;
// Fast clicks in a row that the game left unanswered (lost, as short clicks
// are by some games) that return a run to the normal pace, as does a game
// whose answers have come to lie past the normal point. A roll drawn whole
// only after the normal point is no reason: it is read as the normal pace
// reads it, with the fast click's gaps and the settle after the read saved.
inline constexpr int UnansweredRollsBeforeNormalPace = 3;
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
    // For each area in changedAreas: the window of its first change, and the end of its last.
    std::array<double, AbilityCount> areaLastChangeByMs{};
    std::array<double, AbilityCount> areaFirstChangeAfterMs{};
    std::array<double, AbilityCount> areaFirstChangeByMs{};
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
// draws, no sooner than `spanMs` after the first change of the part that began
// changing last, plus the margin, and only after it has been quiet for the
// margin. The parts account for a game that draws its scores at different
// times; the span is for a part that itself changes in steps (a game that
// clears its scores before it draws them, or one whose parts the learning
// could not tell apart): what the middle such part took, counted from the
// earliest its first change could have come. Only a game that habitually draws
// a part in steps has one. A part that is late, as under load, is waited for
// whatever the span said, and a redraw not whole and quiet before the normal
// point is read after it. `fast` false keeps the normal pace.
struct RedrawPlan {
    bool fast = false;
    double spanMs = 0;
    double marginMs = 0;
    // The areas of each part, in the order the game draws them; none known: one part.
    std::vector<AreaSet> parts;
};

// Every part of the plan has drawn something of the new roll. A score can
// repeat the one before it, but all of a part's seldom do; a roll with a part
// unchanged is watched for longer.
bool EveryPartChanged(const RedrawPlan& plan, const RedrawSample& seen);

// The parts of a redraw from each area's usual change time after the redraw's
// first change: areas whose times lie within PartGapMs of the one before them
// belong to the same part. An area never seen changing is in none.
std::vector<AreaSet> PartsOfRedraw(const std::array<std::vector<double>, AbilityCount>& areaOffsetsMs);

// What a reroll of the game costs at each pace, in ms from one click's move
// to the next, as the learning's redraws tell it: the click's gaps, the wait
// until the read, and the settle after a read that gave up waiting for a part.
struct PaceCycles {
    double normalMs = 0;
    double fastMs = 0;
    // Redraws a fast read as `plan` reads would have caught still changing.
    int tornReads = 0;
};
// The mean cycles over the redraws the learning saw answered.
PaceCycles CyclesOf(const RedrawPlan& plan, const std::vector<RedrawSample>& answered);

// The first batch's samples, summed up.
class RedrawLearning {
public:
    void Add(const RedrawSample& sample);
    // The strip changed after the normal read, before the next click: the
    // game's screen was not final within the normal wait.
    void AddChangeAfterTheWait() { ++changesAfterTheWait_; }
    RedrawPlan Plan() const;

private:
    int changesAfterTheWait_ = 0;
    int blurred_ = 0;
    int samples_ = 0;
    // The redraws seen sharply enough to learn from.
    std::vector<RedrawSample> answered_;
    // For each area, when it last changed after its redraw's first change.
    std::array<std::vector<double>, AbilityCount> areaOffsetsMs_;
};

enum class SettleStep {
    KeepWatching,  // poll again
    ReadNow,       // the strip just copied is final, before the normal point
    ReadLate,      // at or after the normal point: read as the normal pace reads
    Unanswered,    // nothing changed within the watch's bound
    Unsettled      // still changing at LongestWatchMs: read as it is, never Stored
};

// No watch of the strip lasts longer than this after a click: a strip that
// never stays the same for a margin (an animation, a window changing over the
// scores) is read as it is then, and such a read is never Stored. Three times
// a busy game's late answer, so a late game's redraw, however it is drawn, is
// whole long before. A click whose screen has not changed at all by then, at
// any pace, is taken as unanswered: lost by the game, or a roll that repeated
// the one before it exactly; a game that answers later than a busy one does
// is watched for rather than clicked again, and its roll judged.
inline constexpr double LongestWatchMs = 3 * LateAnswerWatchMs;
// Until the watch knows the game's parts, a read of a roll that did not change
// in every area waits for the strip to stay the same this long: longer than
// the 30 ms between the two parts of a game seen drawing its lower four
// scores late, and than a frame of a 30-frame engine.
inline constexpr double UnknownPartsQuietMs = 40;
// Rolls the watch sees answered before it trusts the parts it has seen.
inline constexpr int RollsToKnowParts = 10;
// A split between the areas drawn first and those drawn later is trusted once
// seen this often: a copy that catches a one-step paint half done splits
// the areas at random, and seldom the same way twice.
inline constexpr int SightingsOfAPart = 2;

// The game's parts as the watch of each click has seen them, at any pace:
// every time some areas changed after others, the areas that changed later
// are split from the rest.
class PartsSeen {
public:
    // What the polls saw of one click: areas whose last changes lie more than
    // PartGapMs apart were drawn in different parts.
    void Add(const RedrawSample& sample);
    // Areas that changed after a read the watch took as final.
    void AddLateAreas(AreaSet late);
    std::vector<AreaSet> Parts() const;
    bool Known() const { return answered_ >= RollsToKnowParts; }

private:
    void Sighted(AreaSet late);

    int answered_ = 0;
    std::vector<std::pair<AreaSet, int>> lateSets_;  // each late set and its sightings
};

// How the normal pace's watch reads after the normal wait.
struct NormalWatchRule {
    std::vector<AreaSet> parts;  // as PartsSeen has them; none known: one part
    bool partsKnown = false;
    double marginMs = SettleMarginMs;
    // The strip must be quiet this long before the read; 0 at the normal pace,
    // where a redraw seen whole by the first copy is read at once.
    double quietMs = 0;
    double firstCopyByMs = 0;  // the end of the first copy after the wait
    // A screen still unchanged this long after the click is read as it is.
    double unchangedBoundMs = LateAnswerWatchMs;
};

// What the normal pace does `nowMs` after the release, once its fixed wait is
// over. A redraw seen whole by the first copy is read at once, as the normal
// pace always read; one that changed later, or not in every area while its
// parts are unknown, is read once quiet; one with a known part unchanged is
// watched for that part as long as the normal wait from its first change;
// a screen that never changes is read as it is at the rule's bound.
SettleStep NextNormalStep(const NormalWatchRule& rule, const RedrawSample& seen, double nowMs);

// What to do `nowMs` after the release, given what the polls have seen. A
// redraw that is not whole and quiet before the normal point is watched on:
// read once every part has changed and been quiet for the margin, and no
// sooner than the normal point; a part that never changes (its scores repeated
// the last roll's, or it is very late) is waited for as long as the normal
// wait, counted from the redraw's first change.
SettleStep NextSettleStep(const RedrawPlan& plan, const RedrawSample& seen, double nowMs);
// When to copy the strip next, after a copy begun at `copyStartMs`: every
// poll until every part has changed, then not before the read is due, since
// a change in between moves the read on anyway.
double NextCopyAtMs(const RedrawPlan& plan, const RedrawSample& seen, double copyStartMs);
