#include "roller/reroll_pace.h"

#include <algorithm>

namespace {

// The game reacts to the release; a change seen at the first poll happened after it.
double ChangeLowerBound(double previousCopyStartMs) { return std::max(0.0, previousCopyStartMs); }

bool AnyUnmatched(const AbilityScores& scores) {
    return std::find(scores.begin(), scores.end(), UnmatchedScore) != scores.end();
}

}  // namespace

RerollPace::RerollPace(RollerActions& actions, bool fastAsked)
    : actions_(actions), stage_(fastAsked ? Stage::Learning : Stage::Normal) {
    if (fastAsked) actions_.ShowPace(PaceShown::Learning);
}

void RerollPace::RerollAndRead(AbilityScores& scores) {
    readBeforeNormalPoint_ = false;
    const bool fromLastRead = lastReadKept_;
    lastReadKept_ = false;
    switch (stage_) {
    case Stage::Normal:
        actions_.ClickReroll();
        actions_.ReadScores(scores);
        return;
    case Stage::Learning:
        LearnWhileRerolling(scores);
        return;
    case Stage::Fast:
        RerollFast(scores, fromLastRead);
        return;
    }
}

// The normal click and read, to the millisecond, with the strip copied about
// every millisecond of the 50 ms wait to see when the game redraws.
void RerollPace::LearnWhileRerolling(AbilityScores& scores) {
    RollPixels before{};
    RollPixels last{};
    RollPixels current{};
    actions_.CopyRollPixels(before);
    actions_.PressReroll(NormalClickGapMs);
    // The game answers the release: a change up to here belongs to an earlier
    // click, drawn after the normal read.
    actions_.CopyRollPixels(last);
    if (last != before || (polled_ && before != lastPolled_)) learning_.AddChangeAfterTheWait();
    actions_.ReleaseReroll();
    releaseMs_ = actions_.NowMs();
    RedrawWatch watch;
    double previousCopyMs = 0;
    for (;;) {
        const double copyStart = actions_.NowMs();
        if (copyStart - releaseMs_ >= NormalRedrawWaitMs) break;
        actions_.CopyRollPixels(current);
        const double copied = actions_.NowMs() - releaseMs_;
        if (current != last) {
            watch.NoteChange(ChangeLowerBound(previousCopyMs), copied);
            last = current;
        }
        previousCopyMs = copyStart - releaseMs_;
        actions_.WaitUntilMs(std::min(copyStart + StripPollMs, releaseMs_ + NormalRedrawWaitMs));
    }
    learning_.Add(watch.Sample());
    lastPolled_ = last;
    polled_ = true;
    actions_.ReadScores(scores);
}

void RerollPace::RerollFast(AbilityScores& scores, bool fromLastRead) {
    RollPixels last = lastRead_;
    RollPixels current{};
    actions_.PressReroll(FastClickGapMs);
    if (!fromLastRead) actions_.CopyRollPixels(last);
    actions_.ReleaseReroll();
    releaseMs_ = actions_.NowMs();
    RedrawWatch watch;
    double previousCopyMs = 0;
    for (;;) {
        const double copyStart = actions_.NowMs();
        actions_.CopyRollPixels(current);
        const double copied = actions_.NowMs() - releaseMs_;
        if (current != last) {
            watch.NoteChange(ChangeLowerBound(previousCopyMs), copied);
            last = current;
        }
        previousCopyMs = copyStart - releaseMs_;
        switch (NextSettleStep(plan_, watch.Sample(), copied)) {
        case SettleStep::KeepWatching:
            actions_.WaitUntilMs(copyStart + StripPollMs);
            continue;
        case SettleStep::ReadNow:
            actions_.ScoresOfPixels(current, scores);
            // A glyph that matches nothing may be one half drawn: the normal read decides.
            misses_ = 0;
            if (AnyUnmatched(scores)) {
                ReadAtNormalPoint(scores);
            } else {
                readBeforeNormalPoint_ = true;
                lastRead_ = current;
                lastReadKept_ = true;
            }
            return;
        case SettleStep::NormalRead:
            misses_ = 0;
            ReadAtNormalPoint(scores);
            return;
        case SettleStep::Missed:
            // The roll on screen is the one already judged; the click is made again as the normal pace makes it.
            CountMiss();
            actions_.ClickReroll();
            actions_.ReadScores(scores);
            return;
        }
    }
}

void RerollPace::ReadAtNormalPoint(AbilityScores& scores) {
    actions_.WaitUntilMs(releaseMs_ + NormalRedrawWaitMs);
    actions_.ReadScores(scores);
}

void RerollPace::CountMiss() {
    if (++misses_ < MissesBeforeNormalPace) return;
    stage_ = Stage::Normal;
    actions_.ShowPace(PaceShown::Normal);
}

void RerollPace::ConfirmBeforeStore(AbilityScores& scores) {
    lastReadKept_ = false;
    if (!readBeforeNormalPoint_) return;
    readBeforeNormalPoint_ = false;
    ReadAtNormalPoint(scores);
}

void RerollPace::BatchEnded() {
    // The batch's end and the next one's start recall the kept roll.
    lastReadKept_ = false;
    if (stage_ != Stage::Learning) return;
    plan_ = learning_.Plan();
    stage_ = plan_.fast ? Stage::Fast : Stage::Normal;
    actions_.ShowPace(plan_.fast ? PaceShown::Fast : PaceShown::Normal);
}
