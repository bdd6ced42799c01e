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
            lateRolls_ = 0;
            // A glyph that matches nothing may be one half drawn: the normal read decides.
            if (AnyUnmatched(scores)) {
                ReadAtNormalPoint(scores);
            } else {
                lastRead_ = poller.Last();
                lastReadKept_ = true;
            }
            return press;
        case SettleStep::ReadLate:
            CountLateRoll(DrawnByNormalPoint(plan_, poller.Sample()));
            ReadAtNormalPoint(scores);
            return press;
        case SettleStep::Unanswered:
            // Never a second click: whether the game lost this one, repeated
            // the last roll exactly or is still busy cannot be told from the
            // screen, and a second click on a roll the game made late would
            // throw that roll away unread (it might be the best) and set the
            // count apart from the game's. The screen, unchanged, is read as
            // the roll: a repeat is then read right, and a lost click only
            // reads a roll already judged once more, which can never be
            // Stored. Kestrane then counts one roll more than the game.
            CountLateRoll(false);
            actions_.ReadScores(scores);
            return press;
        }
    }
}

void RerollPace::ReadAtNormalPoint(AbilityScores& scores) {
    actions_.WaitUntilMs(releaseMs_ + NormalRedrawWaitMs);
    actions_.ReadScores(scores);
}

void RerollPace::CountLateRoll(bool drawnByNormalPoint) {
    if (drawnByNormalPoint) {
        lateRolls_ = 0;
        return;
    }
    if (++lateRolls_ < LateRollsBeforeNormalPace) return;
    stage_ = Stage::Normal;
    actions_.ShowPace(PaceShown::Normal);
}

void RerollPace::ConfirmBeforeStore(AbilityScores& scores) {
    lastReadKept_ = false;
    if (stage_ == Stage::Normal) return;
    // A part can come after the normal point on a busy machine, and a roll
    // torn between two (Strength and Dexterity of a high roll over the rest of
    // a low one) can look better than the best: a Store would keep a worse
    // roll and pass over the better ones after it. So the roll is read again
    // at the normal point at the soonest, once the strip has stayed the same
    // for longer than a frame; the later read decides. In the first batch the
    // game's parts are not known yet, so every candidate is read again so.
    actions_.WaitUntilMs(releaseMs_ + NormalRedrawWaitMs);
    ReadOnceQuiet(scores);
}

void RerollPace::ReadOnceQuiet(AbilityScores& scores) {
    RollPixels last{};
    RollPixels current{};
    actions_.CopyRollPixels(last);
    const double startMs = actions_.NowMs();
    double quietSinceMs = startMs;
    while (actions_.NowMs() - quietSinceMs < QuietBeforeStoreMs &&
           actions_.NowMs() - startMs < LateAnswerWatchMs) {
        actions_.WaitUntilMs(actions_.NowMs() + StripPollMs);
        actions_.CopyRollPixels(current);
        if (current != last) {
            last = current;
            quietSinceMs = actions_.NowMs();
        }
    }
    actions_.ReadScores(scores);
}

void RerollPace::BatchEnded() {
    // The batch's end and the next one's start recall the kept roll.
    lastReadKept_ = false;
    if (stage_ != Stage::Learning) return;
    plan_ = learning_.Plan();
    stage_ = plan_.fast ? Stage::Fast : Stage::Normal;
    actions_.ShowPace(plan_.fast ? PaceShown::Fast : PaceShown::Normal);
}
