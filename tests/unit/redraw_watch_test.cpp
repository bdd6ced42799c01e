#include "roller/redraw_watch.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "roller/reroll_pace.h"

namespace {

constexpr AreaSet TopThree = 0b000111;
constexpr AreaSet BottomThree = 0b111000;

// One change of all six areas when first and last coincide, else the top
// three at the first and the bottom three at the last.
RedrawSample Changed(double after, double firstBy, double lastBy) {
    RedrawWatch watch;
    if (firstBy == lastBy) {
        watch.NoteChange(after, firstBy, AllAreas);
    } else {
        watch.NoteChange(after, firstBy, TopThree);
        watch.NoteChange(firstBy, lastBy, BottomThree);
    }
    RedrawSample sample = watch.Sample();
    sample.widestChangeWindowMs = firstBy - after;
    return sample;
}

// What the polls saw of a redraw so far: the areas of `areas` changed by `byMs`.
// A game that clears its scores, then draws them: every area changes twice.
RedrawSample ClearedThenDrawn(double after, double clearedBy, double drawnBy) {
    RedrawWatch watch;
    watch.NoteChange(after, clearedBy, AllAreas);
    watch.NoteChange(clearedBy, drawnBy, AllAreas);
    return watch.Sample();
}

RedrawSample Seen(AreaSet areas, double firstBy, double lastBy) {
    RedrawWatch watch;
    watch.NoteChange(firstBy - 1, firstBy, areas);
    if (lastBy != firstBy) watch.NoteChange(lastBy - 1, lastBy, 0);
    return watch.Sample();
}

RedrawPlan PlanOf(const std::vector<RedrawSample>& samples) {
    RedrawLearning learning;
    for (const RedrawSample& sample : samples) learning.Add(sample);
    return learning.Plan();
}

std::vector<RedrawSample> Repeated(const RedrawSample& sample, int count) {
    return std::vector<RedrawSample>(static_cast<std::size_t>(count), sample);
}

TEST(RedrawLearning, GoesFastForAGameThatAnswersItsOwnClicksAndWhoseReadsWouldBeWhole) {
    struct Case {
        const char* what;
        std::vector<RedrawSample> samples;
        bool fast;
        double spanMs;
    };
    // 47 + 4 > 50: such redraws are read after the normal point, a cost
    // the fast click's saved gaps outweigh, however many there are.
    std::vector<RedrawSample> withAQuarterLate = Repeated(Changed(0, 1, 1), 75);
    for (int i = 0; i < 25; ++i) withAQuarterLate.push_back(Changed(46, 47, 47));
    std::vector<RedrawSample> withMoreLate = Repeated(Changed(0, 1, 1), 74);
    for (int i = 0; i < 26; ++i) withMoreLate.push_back(Changed(46, 47, 47));
    // A game that clears its scores and draws them 4 ms later, but in three
    // redraws in ten 39 ms later: the usual span would have a fast read take
    // those cleared, more than one read in ten.
    RedrawWatch stretchedWatch;
    stretchedWatch.NoteChange(0, 1, AllAreas);
    stretchedWatch.NoteChange(39, 40, AllAreas);
    const RedrawSample stretched = stretchedWatch.Sample();
    std::vector<RedrawSample> oftenStretchedPastTheSpan = Repeated(ClearedThenDrawn(0, 1, 5), 70);
    for (int i = 0; i < 30; ++i) oftenStretchedPastTheSpan.push_back(stretched);
    std::vector<RedrawSample> nowAndThenStretchedPastTheSpan = Repeated(ClearedThenDrawn(0, 1, 5), 90);
    for (int i = 0; i < 10; ++i) nowAndThenStretchedPastTheSpan.push_back(stretched);
    // One redraw in steps stretched to 40 ms by a busy machine does not set
    // the span: its margin would put most reads past the normal point.
    std::vector<RedrawSample> withOneStretched = Repeated(ClearedThenDrawn(10, 11, 27), 99);
    withOneStretched.push_back(ClearedThenDrawn(2, 3, 42));
    std::vector<RedrawSample> withAFewRepeats = Repeated(Changed(0, 1, 1), 95);
    for (int i = 0; i < 5; ++i) withAFewRepeats.push_back(RedrawSample{});
    // A stalled copy saw one redraw only 180 ms after the release: left out.
    std::vector<RedrawSample> withAStall = Repeated(Changed(0, 1, 1), 99);
    withAStall.push_back({true, 1, 1, 180, 180, 179});
    // A busy machine stalls a poll now and then: a redraw in two parts, with
    // two changes to blur, was seen sharply only two times in three.
    std::vector<RedrawSample> stalledAThird = Repeated(ClearedThenDrawn(10, 11, 27), 66);
    for (int i = 0; i < 34; ++i) stalledAThird.push_back({true, 2, 1, 25, 27, 24});
    std::vector<RedrawSample> mostlyStalled = Repeated(Changed(0, 1, 1), 49);
    for (int i = 0; i < 51; ++i) mostlyStalled.push_back({true, 1, 1, 25, 25, 24});
    std::vector<RedrawSample> mostlyUnanswered = Repeated(Changed(0, 1, 1), 80);
    for (int i = 0; i < 20; ++i) mostlyUnanswered.push_back(RedrawSample{});
    std::vector<RedrawSample> withTwoChangesNowAndThen = Repeated(Changed(0, 1, 1), 90);
    for (int i = 0; i < 10; ++i) withTwoChangesNowAndThen.push_back(Changed(0, 1, 3));
    // Two parts, but which areas come first changes from roll to roll: the
    // areas' usual times cannot tell the parts apart.
    std::vector<RedrawSample> partsThatSwap;
    for (int i = 0; i < 50; ++i) {
        partsThatSwap.push_back(Changed(10, 11, 27));
        RedrawWatch swapped;
        swapped.NoteChange(10, 11, BottomThree);
        swapped.NoteChange(11, 27, TopThree);
        partsThatSwap.push_back(swapped.Sample());
    }
    const Case cases[] = {
        // One copy saw it whole, however long the copy took.
        {"at once", Repeated(Changed(0, 9, 9), 100), true, 0},
        // The parts account for the steps: each part is read once it has changed.
        {"in two parts 16 ms apart", Repeated(Changed(10, 11, 27), 100), true, 0},
        // A part that changes twice sets the span, counted from the earliest
        // its first change could have come.
        {"cleared, then drawn 16 ms later", Repeated(ClearedThenDrawn(10, 11, 27), 100), true, 17},
        {"in two parts that swap", partsThatSwap, true, 17},
        {"seen in two changes now and then", withTwoChangesNowAndThen, true, 0},
        {"late in one step", Repeated(Changed(30, 31, 31), 100), true, 0},
        {"a quarter of the redraws end too close to the read", withAQuarterLate, true, 0},
        {"more end too close to the read", withMoreLate, true, 0},
        {"whole past the normal point", Repeated(Changed(50, 55, 70), 100), true, 0},
        {"often stretched past the usual span", oftenStretchedPastTheSpan, false, 5},
        {"now and then stretched past the usual span", nowAndThenStretchedPastTheSpan, true, 5},
        {"one redraw stretched", withOneStretched, true, 17},
        {"a few repeated rolls are allowed", withAFewRepeats, true, 0},
        {"mostly unanswered", mostlyUnanswered, false, 0},
        {"one stalled copy", withAStall, true, 0},
        {"a third of the redraws blurred by stalls", stalledAThird, true, 17},
        {"copies mostly stalled", mostlyStalled, false, 0},
        {"too few answered", Repeated(Changed(0, 1, 1), LeastAnsweredRerolls - 1), false, 0},
        {"nothing", {}, false, 0},
    };
    for (const Case& c : cases) {
        const RedrawPlan plan = PlanOf(c.samples);
        EXPECT_EQ(plan.fast, c.fast) << c.what;
        EXPECT_DOUBLE_EQ(plan.spanMs, c.spanMs) << c.what;
        EXPECT_DOUBLE_EQ(plan.marginMs, SettleMarginMs + c.spanMs / 4) << c.what;
    }

    // A game still drawing the roll before last when the next click comes
    // looks like one that answers at once; the changes after the wait tell.
    // A busy machine's late frame now and then does not.
    for (const int changesAfterTheWait : {25, 26, 100}) {
        RedrawLearning stale;
        for (const RedrawSample& sample : Repeated(Changed(0, 1, 1), 100)) stale.Add(sample);
        for (int i = 0; i < changesAfterTheWait; ++i) stale.AddChangeAfterTheWait();
        EXPECT_EQ(stale.Plan().fast, changesAfterTheWait <= 25) << changesAfterTheWait;
    }
}

TEST(PartsOfRedraw, GroupsAreasByTheirUsualChangeTimes) {
    using Offsets = std::array<std::vector<double>, AbilityCount>;
    struct Case {
        const char* what;
        Offsets offsets;
        std::vector<AreaSet> parts;
    };
    const Case cases[] = {
        {"at once", {{{0}, {0}, {0}, {0}, {0}, {0}}}, {AllAreas}},
        // A copy that caught the paint half done, now and then, moves no median.
        {"at once, seen mid-paint once", {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}}},
         {AllAreas}},
        {"two parts a frame apart", {{{0}, {0}, {0}, {16}, {17}, {16}}}, {TopThree, BottomThree}},
        {"three parts, drawn bottom first", {{{20, 21}, {10}, {10}, {0}, {1}, {0}}}, {0b111000, 0b000110, 0b000001}},
        // Within the gap of the one before: the same part, however long the chain.
        {"closer than the gap", {{{0}, {0.5}, {1}, {1.5}, {2}, {2.5}}}, {AllAreas}},
        {"an area never changed", {{{0}, {0}, {0}, {0}, {0}, {}}}, {0b011111}},
        {"nothing seen", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PartsOfRedraw(c.offsets), c.parts) << c.what;

    // Learned from whole redraws: each area's time from the redraw's first change.
    RedrawLearning learning;
    for (int i = 0; i < 20; ++i) learning.Add(Changed(10, 11, 27));
    EXPECT_EQ(learning.Plan().parts, (std::vector<AreaSet>{TopThree, BottomThree}));
}

TEST(RedrawWatch, KeepsTheFirstChangesWindowAndTheLastChangesEnd) {
    RedrawWatch watch;
    EXPECT_FALSE(watch.Sample().changed);
    watch.NoteChange(3, 4.5, 0b000011);
    watch.NoteChange(12, 20.5, 0b110001);
    watch.NoteChange(21, 22, 0b000010);
    const RedrawSample sample = watch.Sample();
    EXPECT_TRUE(sample.changed);
    EXPECT_EQ(sample.firstChangeAfterMs, 3);
    EXPECT_EQ(sample.firstChangeByMs, 4.5);
    EXPECT_EQ(sample.lastChangeByMs, 22);
    EXPECT_EQ(sample.widestChangeWindowMs, 8.5);
    EXPECT_EQ(sample.changes, 3);
    EXPECT_EQ(sample.changedAreas, 0b110011u);
    EXPECT_EQ(sample.areaLastChangeByMs[0], 20.5);
    EXPECT_EQ(sample.areaLastChangeByMs[1], 22);
    EXPECT_EQ(sample.areaLastChangeByMs[5], 20.5);
    // Each area's first change keeps its window.
    EXPECT_EQ(sample.areaFirstChangeAfterMs[1], 3);
    EXPECT_EQ(sample.areaFirstChangeByMs[1], 4.5);
    EXPECT_EQ(sample.areaFirstChangeAfterMs[4], 12);
    EXPECT_EQ(sample.areaFirstChangeByMs[4], 20.5);
}

TEST(NextSettleStep, ReadsAfterEveryPartTheLearnedSpanAndAQuietMarginAndWatchesALateRollLonger) {
    const RedrawPlan atOnce{true, 1, 4.25, {AllAreas}};
    const RedrawPlan inParts{true, 0, 4, {TopThree, BottomThree}};  // each part drawn in one step
    // Parts that change in steps too: margins of 4 ms and a quarter of the span.
    const RedrawPlan partsInSteps{true, 17, 8.25, {TopThree, BottomThree}};
    struct Case {
        const char* what;
        RedrawPlan plan;
        RedrawSample seen;
        double now;
        SettleStep step;
    };
    const Case cases[] = {
        {"nothing yet", atOnce, {}, 10, SettleStep::KeepWatching},
        // A game that answers late is watched for, never clicked again.
        {"nothing by the normal point", atOnce, {}, 50, SettleStep::KeepWatching},
        // As long as the normal pace watches: a roll a busy game draws late is still judged.
        {"nothing past a busy game's late answer", atOnce, {}, LateAnswerWatchMs + 50, SettleStep::KeepWatching},
        {"nothing just before the watch ends", atOnce, {}, LongestWatchMs - 1, SettleStep::KeepWatching},
        {"nothing by the watch's end", atOnce, {}, LongestWatchMs, SettleStep::Unanswered},
        {"answered after the normal point, margin not over", atOnce, Changed(79, 80, 80), 84, SettleStep::KeepWatching},
        {"answered after the normal point, quiet", atOnce, Changed(79, 80, 80), 84.25, SettleStep::ReadLate},
        {"changed, margin not over", atOnce, Changed(0, 2, 2), 7.2, SettleStep::KeepWatching},
        {"changed, span and margin over", atOnce, Changed(0, 2, 2), 7.25, SettleStep::ReadNow},
        // A later change restarts the quiet margin.
        {"changed again since", atOnce, Changed(0, 2, 6), 9, SettleStep::KeepWatching},
        {"quiet again", atOnce, Changed(0, 2, 6), 10.25, SettleStep::ReadNow},
        // The first part alone is quiet for a while: its second is waited for.
        {"first part quiet", inParts, Seen(TopThree, 2, 2), 20, SettleStep::KeepWatching},
        {"both parts, margin not over", inParts, Changed(1, 2, 19), 22.9, SettleStep::KeepWatching},
        {"both parts and margin", inParts, Changed(1, 2, 19), 23, SettleStep::ReadNow},
        // Parts that change in steps: not read before the span is over,
        // counted from the part that began changing last.
        {"in steps, all begun at once", partsInSteps, Changed(1, 2, 2), 27, SettleStep::KeepWatching},
        {"in steps, all begun at once, span over", partsInSteps, Changed(1, 2, 2), 27.25, SettleStep::ReadNow},
        {"in steps, second part begun later", partsInSteps, Changed(1, 2, 19), 44, SettleStep::KeepWatching},
        {"in steps, second part's span over", partsInSteps, Changed(1, 2, 19), 44.25, SettleStep::ReadNow},
        // Due past the normal point: read there, or once quiet after a later change.
        {"due past the normal point", partsInSteps, Changed(24, 25, 25), 49, SettleStep::KeepWatching},
        {"due past the normal point, at it", partsInSteps, Changed(24, 25, 25), 50, SettleStep::ReadLate},
        {"last change close to the normal point", inParts, Changed(24, 25, 48), 51.9, SettleStep::KeepWatching},
        {"last change close to the normal point, quiet", inParts, Changed(24, 25, 48), 52, SettleStep::ReadLate},
        // A second part later than usual: waited for, then read after the margin.
        {"second part late", inParts, Seen(TopThree, 2, 2), 36, SettleStep::KeepWatching},
        {"second part came late", inParts, Changed(1, 2, 36), 40, SettleStep::ReadNow},
        // A part not changed by the normal point is watched for as long as the
        // normal wait from the first change: late, or its scores repeated.
        {"second part not by the normal point", inParts, Seen(TopThree, 2, 2), 51, SettleStep::KeepWatching},
        {"second part never came", inParts, Seen(TopThree, 2, 2), 52, SettleStep::ReadLate},
        {"second part after the normal point", inParts, Changed(1, 2, 51), 54.9, SettleStep::KeepWatching},
        {"second part after the normal point, quiet", inParts, Changed(1, 2, 51), 55, SettleStep::ReadLate},
        // One area of a part is enough: its other scores may repeat the last roll's.
        {"one area of each part", inParts, Seen(0b100001, 2, 19), 23, SettleStep::ReadNow},
    };
    for (const Case& c : cases) EXPECT_EQ(NextSettleStep(c.plan, c.seen, c.now), c.step) << c.what;
}

TEST(NextCopyAtMs, PollsUntilEveryPartChangedThenSleepsToTheRead) {
    const RedrawPlan inParts{true, 17, 8.25, {TopThree, BottomThree}};  // parts that change in steps
    EXPECT_EQ(NextCopyAtMs(inParts, RedrawSample{}, 3), 3 + StripPollMs);
    EXPECT_EQ(NextCopyAtMs(inParts, Seen(TopThree, 2, 2), 5), 5 + StripPollMs);
    EXPECT_EQ(NextCopyAtMs(inParts, Seen(AllAreas, 2, 19), 19), 27.25);
    // Never sooner than the next poll.
    EXPECT_EQ(NextCopyAtMs(inParts, Seen(AllAreas, 2, 19), 27), 27 + StripPollMs);
    // Due past the normal point: not before it, or the quiet margin after a later change.
    EXPECT_EQ(NextCopyAtMs(inParts, Seen(AllAreas, 25, 25), 26), 50);
    EXPECT_EQ(NextCopyAtMs(inParts, Seen(AllAreas, 25, 46), 47), 54.25);
}

}  // namespace

namespace {

constexpr AreaSet FirstTwo = 0b000011;
constexpr AreaSet LowerFour = 0b111100;

// The strip as the normal pace's watch saw it: `first` changed by the first
// copy after the wait (done at 50.5), `later` changed by a copy done at `laterBy`.
RedrawSample AfterTheWait(AreaSet first, AreaSet later = 0, double laterBy = 0) {
    RedrawWatch watch;
    if (first != 0) watch.NoteChange(0, 50.5, first);
    if (later != 0) watch.NoteChange(laterBy - 1, laterBy, later);
    return watch.Sample();
}

TEST(NextNormalStep, ReadsAtTheNormalPointWhatWasDrawnWholeByThenAndWatchesALateOrPartialRedraw) {
    NormalWatchRule onePart;
    onePart.partsKnown = true;
    onePart.parts = {AllAreas};
    onePart.firstCopyByMs = 50.5;
    NormalWatchRule unknown = onePart;
    unknown.partsKnown = false;
    NormalWatchRule inParts = onePart;
    inParts.parts = {FirstTwo, LowerFour};
    NormalWatchRule beforeAStore = inParts;
    beforeAStore.quietMs = QuietBeforeStoreMs;
    NormalWatchRule confirm = onePart;
    confirm.unchangedBoundMs = LateAnswerWatchMs;
    NormalWatchRule reroll = onePart;
    reroll.unchangedBoundMs = LongestWatchMs;
    struct Case {
        const char* what;
        NormalWatchRule rule;
        RedrawSample seen;
        double nowMs;
        SettleStep step;
    };
    const Case cases[] = {
        // A game that redraws within the wait: read at once, as ever.
        {"whole by the normal point", onePart, AfterTheWait(AllAreas), 50.5, SettleStep::ReadLate},
        {"a score repeated, one part", onePart, AfterTheWait(0b011111), 50.5, SettleStep::ReadLate},
        // A game that draws 65 ms after the click: watched, read once quiet for the margin.
        {"nothing yet", onePart, AfterTheWait(0), 64, SettleStep::KeepWatching},
        {"drawn late", onePart, AfterTheWait(0, AllAreas, 65.5), 67, SettleStep::KeepWatching},
        {"drawn late, quiet", onePart, AfterTheWait(0, AllAreas, 65.5), 65.5 + SettleMarginMs, SettleStep::ReadLate},
        // Parts not known yet: a score that did not change may still come.
        {"unknown parts, a score unchanged", unknown, AfterTheWait(0b011111), 60, SettleStep::KeepWatching},
        {"unknown parts, quiet long enough", unknown, AfterTheWait(0b011111), 50.5 + UnknownPartsQuietMs,
         SettleStep::ReadLate},
        {"unknown parts, every score changed", unknown, AfterTheWait(AllAreas), 50.5, SettleStep::ReadLate},
        // A known part still to come is waited for.
        {"lower four not yet", inParts, AfterTheWait(FirstTwo), 80, SettleStep::KeepWatching},
        {"lower four came", inParts, AfterTheWait(FirstTwo, LowerFour, 80.5), 80.5 + SettleMarginMs,
         SettleStep::ReadLate},
        {"lower four all repeated", inParts, AfterTheWait(FirstTwo), 50.5 + NormalRedrawWaitMs, SettleStep::ReadLate},
        // Before a Store: every part and a frame's quiet, however early it was drawn.
        {"store, whole at the normal point", beforeAStore, AfterTheWait(AllAreas), 60, SettleStep::KeepWatching},
        {"store, quiet", beforeAStore, AfterTheWait(AllAreas), 50.5 + QuietBeforeStoreMs, SettleStep::ReadLate},
        {"store, lower four not yet", beforeAStore, AfterTheWait(FirstTwo), 90, SettleStep::KeepWatching},
        // A screen that does not change: a lost click, a roll repeated, the read before a Store.
        {"confirm unchanged", confirm, AfterTheWait(0), LateAnswerWatchMs - 1, SettleStep::KeepWatching},
        {"confirm unchanged, bound", confirm, AfterTheWait(0), LateAnswerWatchMs, SettleStep::Unanswered},
        {"reroll answered late", reroll, AfterTheWait(0), LateAnswerWatchMs + 50, SettleStep::KeepWatching},
        {"reroll unchanged, bound", reroll, AfterTheWait(0), LongestWatchMs, SettleStep::Unanswered},
        // A strip that keeps changing is read as it is at the longest watch.
        {"never quiet", onePart, AfterTheWait(AllAreas, AllAreas, LongestWatchMs - 0.5), LongestWatchMs,
         SettleStep::Unsettled},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextNormalStep(c.rule, c.seen, c.nowMs), c.step) << c.what;
    }
}

TEST(NextSettleStep, AFastWatchOfAStripThatNeverSettlesEndsAtTheLongestWatch) {
    RedrawPlan plan;
    plan.fast = true;
    plan.marginMs = SettleMarginMs;
    const RedrawSample flickering = AfterTheWait(AllAreas, AllAreas, LongestWatchMs - 1);
    EXPECT_EQ(NextSettleStep(plan, flickering, LongestWatchMs - 2), SettleStep::KeepWatching);
    EXPECT_EQ(NextSettleStep(plan, flickering, LongestWatchMs), SettleStep::Unsettled);
}

RedrawSample DrawnInTwoParts(AreaSet first, AreaSet later) {
    RedrawWatch watch;
    watch.NoteChange(30, 31, first);
    watch.NoteChange(60, 61, later);
    return watch.Sample();
}

TEST(PartsSeen, SplitsTheAreasDrawnLaterOnceSeenTwiceAndKnowsTheGameAfterItsFirstRolls) {
    PartsSeen once;
    once.Add(DrawnInTwoParts(FirstTwo, LowerFour));
    EXPECT_EQ(once.Parts(), std::vector<AreaSet>{AllAreas});
    EXPECT_FALSE(once.Known());

    PartsSeen twice = once;
    twice.AddLateAreas(LowerFour);
    EXPECT_EQ(twice.Parts(), (std::vector<AreaSet>{FirstTwo, LowerFour}));

    // Half-painted copies split at random, each way once: no part.
    PartsSeen noisy;
    for (const AreaSet late : {0b100000u, 0b110000u, 0b000100u}) noisy.AddLateAreas(late);
    EXPECT_EQ(noisy.Parts(), std::vector<AreaSet>{AllAreas});

    PartsSeen known;
    for (int i = 0; i < RollsToKnowParts; ++i) known.Add(AfterTheWait(AllAreas));
    EXPECT_TRUE(known.Known());
    EXPECT_EQ(known.Parts(), std::vector<AreaSet>{AllAreas});
}

}  // namespace
