#include "roller/reroll_pace.h"

#include <algorithm>

namespace {

// The game reacts to the release; a change seen at the first poll happened after it.
double ChangeLowerBound(double previousCopyStartMs) { return std::max(0.0, previousCopyStartMs); }

bool AnyUnmatched(const AbilityScores& scores) {
    return std::find(scores.begin(), scores.end(), UnmatchedScore) != scores.end();
}

AreaSet AreasThatDiffer(const RollPixels& before, const RollPixels& after) {
    AreaSet areas = 0;
    for (std::size_t area = 0; area < before.size(); ++area) {
        if (before[area] != after[area]) areas |= 1u << area;
    }
    return areas;
}

// Copies the strip after a Reroll's release and notes each change from the copy before.
class StripPoller {
public:
    StripPoller(RollerActions& actions, double releaseMs, const RollPixels& before)
        : actions_(actions), releaseMs_(releaseMs), last_(before) {}

    // One copy; returns when it began, in ms after the release.
    double Copy() {
        RollPixels current{};
        const double copyStart = actions_.NowMs() - releaseMs_;
        actions_.CopyRollPixels(current);
        copiedMs_ = actions_.NowMs() - releaseMs_;
        const AreaSet changed = AreasThatDiffer(last_, current);
        if (changed != 0) {
            watch_.NoteChange(ChangeLowerBound(previousCopyMs_), copiedMs_, changed);
            last_ = current;
        }
        previousCopyMs_ = copyStart;
        return copyStart;
    }
    // When the last copy was done, in ms after the release.
    double CopiedMs() const { return copiedMs_; }
    const RollPixels& Last() const { return last_; }
    const RedrawSample& Sample() const { return watch_.Sample(); }

private:
    RollerActions& actions_;
    double releaseMs_;
    RollPixels last_;
    RedrawWatch watch_;
    double previousCopyMs_ = 0;
    double copiedMs_ = 0;
};

}  // namespace

RerollPace::RerollPace(RollerActions& actions, bool fastAsked)
    : actions_(actions), stage_(fastAsked ? Stage::Learning : Stage::Normal) {
    if (fastAsked) actions_.ShowPace(PaceShown::Learning);
}

ClickOutcome RerollPace::RerollAndRead(AbilityScores& scores) {
    readBeforeNormalPoint_ = false;
    const bool fromLastRead = lastReadKept_;
    lastReadKept_ = false;
    switch (stage_) {
    case Stage::Normal:
        break;
    case Stage::Learning:
        return LearnWhileRerolling(scores);
    case Stage::Fast:
        return RerollFast(scores, fromLastRead);
    }
    return RerollNormally(scores);
}

ClickOutcome RerollPace::RerollNormally(AbilityScores& scores) {
    ClickOutcome click = actions_.ClickReroll();
    if (click.made) actions_.ReadScores(scores);
    return click;
}

// The normal click and read, to the millisecond, with the strip copied about
// every millisecond of the 50 ms wait to see when the game redraws.
ClickOutcome RerollPace::LearnWhileRerolling(AbilityScores& scores) {
    RollPixels before{};
    RollPixels last{};
    actions_.CopyRollPixels(before);
    ClickOutcome press = actions_.PressReroll(NormalClickGapMs, NormalClickGapMs);
    if (!press.made) return press;
    // The game answers the release: a change up to here belongs to an earlier
    // click, drawn after the normal read.
    actions_.CopyRollPixels(last);
    if (last != before || (polled_ && before != lastPolled_)) learning_.AddChangeAfterTheWait();
    actions_.ReleaseReroll();
    releaseMs_ = actions_.NowMs();
    StripPoller poller(actions_, releaseMs_, last);
    while (actions_.NowMs() - releaseMs_ < NormalRedrawWaitMs) {
        const double copyStart = poller.Copy();
        actions_.WaitUntilMs(releaseMs_ + std::min(copyStart + StripPollMs, NormalRedrawWaitMs));
    }
    learning_.Add(poller.Sample());
    lastPolled_ = poller.Last();
    polled_ = true;
    actions_.ReadScores(scores);
    return press;
}

ClickOutcome RerollPace::RerollFast(AbilityScores& scores, bool fromLastRead) {
    RollPixels last = lastRead_;
    ClickOutcome press = actions_.PressReroll(FastMoveGapMs, FastClickGapMs);
    if (!press.made) return press;
    if (!fromLastRead) actions_.CopyRollPixels(last);
    actions_.ReleaseReroll();
    releaseMs_ = actions_.NowMs();
    StripPoller poller(actions_, releaseMs_, last);
    for (;;) {
        const double copyStart = poller.Copy();
        switch (NextSettleStep(plan_, poller.Sample(), poller.CopiedMs())) {
        case SettleStep::KeepWatching:
            actions_.WaitUntilMs(releaseMs_ + NextCopyAtMs(plan_, poller.Sample(), copyStart));
            continue;
        case SettleStep::ReadNow:
            actions_.ScoresOfPixels(poller.Last(), scores);
            // A glyph that matches nothing may be one half drawn: the normal read decides.
            misses_ = 0;
            if (AnyUnmatched(scores)) {
                ReadAtNormalPoint(scores);
            } else {
                readBeforeNormalPoint_ = true;
                lastRead_ = poller.Last();
                lastReadKept_ = true;
            }
            return press;
        case SettleStep::NormalRead:
            misses_ = 0;
            ReadAtNormalPoint(scores);
            return press;
        case SettleStep::Missed:
            // The roll on screen is the one already judged; the click is made again as the normal pace makes it.
            CountMiss();
            return RerollNormally(scores);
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
