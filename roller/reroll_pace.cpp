#include "roller/reroll_pace.h"

#include <algorithm>

#include "common/process_values.h"
#include "roller/roller_pace.h"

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

}  // namespace

// Copies the strip after a click's release and notes each change from the copy before.
class StripPoller {
public:
    StripPoller(RollerActions& actions, double releaseMs, const RollPixels& before)
        : actions_(actions), releaseMs_(releaseMs), last_(before) {}
    // Goes on watching from an earlier watch of the same click.
    StripPoller(RollerActions& actions, double releaseMs, const RollPixels& last, const RedrawWatch& watch,
                double previousCopyMs)
        : actions_(actions), releaseMs_(releaseMs), last_(last), watch_(watch), previousCopyMs_(previousCopyMs) {}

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
    double PreviousCopyMs() const { return previousCopyMs_; }
    const RollPixels& Last() const { return last_; }
    const RedrawWatch& Watch() const { return watch_; }
    const RedrawSample& Sample() const { return watch_.Sample(); }

private:
    RollerActions& actions_;
    double releaseMs_;
    RollPixels last_;
    RedrawWatch watch_;
    double previousCopyMs_ = 0;
    double copiedMs_ = 0;
};

namespace {

// A stop lets a redraw that comes as late as a game's answer ever does be
// read whole, as a stop lets the reroll under way run to its end; a longer
// watch (a strip that keeps changing, a screen that never changes) it ends at once.
bool StopEndsWatch(double nowMs) { return nowMs >= LateAnswerWatchMs && StopSeen(); }

// Every area unmatched: a roll that is judged unreadable, so never Stored.
void MarkUnsettled(AbilityScores& scores) { scores.fill(UnmatchedScore); }

}  // namespace

RerollPace::RerollPace(RollerActions& actions, bool fastAsked)
    : actions_(actions), stage_(fastAsked ? Stage::Learning : Stage::Normal) {
    if (fastAsked) actions_.ShowPace(PaceShown::Learning);
}

ClickOutcome RerollPace::RerollAndRead(AbilityScores& scores) {
    answerMayBeOwed_ = false;
    SettleLateAnswer();
    const bool fromLastRead = lastReadKept_;
    lastReadKept_ = false;
    ClickOutcome click;
    switch (stage_) {
    case Stage::Normal:
        click = RerollNormally(scores);
        break;
    case Stage::Learning:
        click = LearnWhileRerolling(scores);
        break;
    case Stage::Fast: {
        // After a click left unanswered, whatever changed may be that
        // click's answer landing now, this click's own still to come.
        const bool afterUnanswered = earlierAnswerPending_;
        click = RerollFast(scores, fromLastRead);
        if (click.made) answerMayBeOwed_ = afterUnanswered || AnswerMayBeOwed(readWatch_.Sample(), false);
        // A read that may be the click before's answer is no copy to start
        // the next click from: this click's own answer may land after it.
        if (answerMayBeOwed_) lastReadKept_ = false;
        // A game whose answers have come to lie past the normal point: only
        // the normal pace's first look, at that point, tells the click
        // before's late answer from this click's own.
        if (click.made && stage_ == Stage::Fast && UsualAnswerAfterMs() > NormalRedrawWaitMs) {
            stage_ = Stage::Normal;
            actions_.ShowPace(PaceShown::Normal);
        }
        break;
    }
    }
    // Both were for this click alone.
    nextBeforeCopied_ = false;
    earlierAnswerPending_ = false;
    if (click.made) readOfReroll_ = true;
    return click;
}

bool RerollPace::AnswerMayBeOwed(const RedrawSample& seen, bool afterUnanswered) const {
    const bool atFirstLook = seen.changed && seen.firstChangeAfterMs <= 0;
    return atFirstLook && (afterUnanswered || UsualAnswerAfterMs() > NormalRedrawWaitMs);
}

// The game makes its roll at the click and may draw it whenever it can: a
// watch can end before the answer (unanswered), and an answer that lands
// while the next click is on its way, after the copy it starts from, is taken
// for that click's roll, read at the first look. From then on every read
// would be one click behind the game, and a Store decided on the roll before
// would keep whichever roll the game made since. So before each click the
// strip is copied once more, no sooner than the game usually answers, and a
// change since the read is the last click's roll as the game made it: read
// once quiet, as long as before a Store, and handed to the loop to judge.
// The copy is the next click's starting copy, so this costs no copy more.
bool RerollPace::LateRollSeen(AbilityScores& scores) {
    // The fast pace's early reads start the next click from their own copy.
    if (!readTaken_ || !readOfReroll_ || lastReadKept_) return false;
    const bool unanswered = readUnanswered_;
    readUnanswered_ = false;
    double copyAtMs = releaseMs_ + UsualAnswerAfterMs() + SettleMarginMs;
    if (settleEndsMs_ > 0) copyAtMs = std::max(copyAtMs, settleEndsMs_ - usualCopyMs_ - ClickWorkingOutMs);
    actions_.WaitUntilMs(copyAtMs);
    const double checkMs = actions_.NowMs();
    RollPixels now{};
    actions_.CopyRollPixels(now);
    usualCopyMs_ = std::min(actions_.NowMs() - checkMs, SettleAfterReadMs - ClickWorkingOutMs);
    if (now == shownRead_) {
        nextBefore_ = now;
        nextBeforeCopied_ = true;
        earlierAnswerPending_ = unanswered;
        return false;
    }
    if (!unanswered) NoteChangeSinceRead(now);
    // This is the answer a read at the first look may have left owed.
    answerMayBeOwed_ = false;
    // Watched as a new answer seen at the normal point, so that the read
    // before a Store goes on from it as after any click.
    releaseMs_ = checkMs - NormalRedrawWaitMs;
    StripPoller poller(actions_, releaseMs_, shownRead_);
    RollPixels seen{};
    double copyStart = poller.Copy();
    double quietSinceMs = actions_.NowMs();
    const double quietMs = StoreQuietMs();
    SettleStep how = SettleStep::ReadLate;
    while (actions_.NowMs() - quietSinceMs < quietMs) {
        if (actions_.NowMs() - checkMs >= LongestWatchMs) {
            how = SettleStep::Unsettled;
            break;
        }
        actions_.WaitUntilMs(releaseMs_ + copyStart + StripPollMs);
        seen = poller.Last();
        copyStart = poller.Copy();
        if (poller.Last() != seen) quietSinceMs = actions_.NowMs();
    }
    ReadWatched(poller, how, scores);
    if (how == SettleStep::Unsettled) MarkUnsettled(scores);
    return true;
}

double RerollPace::UsualAnswerAfterMs() const {
    const std::size_t count = std::min(answersNoted_, AnswersKept);
    if (count == 0) return 0;
    std::array<double, AnswersKept> times = answerAfterMs_;
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(count / 2);
    std::nth_element(times.begin(), middle, times.begin() + static_cast<std::ptrdiff_t>(count));
    return *middle;
}

void RerollPace::NoteAnswer(const RedrawSample& sample, SettleStep how) {
    if (!sample.changed || how == SettleStep::Unsettled) return;
    // A copy that stalled says little of when the change came.
    if (sample.widestChangeWindowMs > LongestTellingCopyMs) {
        // The first change seen at the first look after the wait: the game
        // answered within it, as far as anyone can tell.
        if (sample.firstChangeAfterMs > 0) return;
    } else {
        NoteSpread(sample);
    }
    const std::size_t slot = answersNoted_++ % AnswersKept;
    answerAfterMs_[slot] = std::min(sample.firstChangeAfterMs, LateAnswerWatchMs);
}

void RerollPace::NoteSpread(const RedrawSample& sample) {
    if (sample.changes < 2 || sample.widestChangeWindowMs > LongestTellingCopyMs) return;
    measuredSpreadMs_ = std::min(sample.lastChangeByMs - sample.firstChangeAfterMs, LateAnswerWatchMs);
}

double RerollPace::StoreQuietMs() const {
    return std::max({QuietBeforeStoreMs, UnknownPartsQuietMs, measuredSpreadMs_ + SettleMarginMs});
}

// The normal click with its fixed waits; the read then waits for the game's
// redraw. A copy before the click tells what the click changed.
ClickOutcome RerollPace::RerollNormally(AbilityScores& scores) {
    RollPixels before{};
    CopyBeforeClick(before);
    NoteChangeSinceRead(before);
    // The click works out where Reroll lies inside the settle's last moment.
    const double moveAtMs = settleEndsMs_;
    settleEndsMs_ = 0;
    const bool afterUnanswered = earlierAnswerPending_;
    earlierAnswerPending_ = false;
    ClickOutcome click = actions_.ClickReroll(moveAtMs);
    if (!click.made) return click;
    releaseMs_ = actions_.NowMs() - NormalRedrawWaitMs;
    StripPoller poller(actions_, releaseMs_, before);
    WatchAndRead(poller, scores);
    answerMayBeOwed_ = AnswerMayBeOwed(readWatch_.Sample(), afterUnanswered);
    return click;
}

// A Recall the game does not answer leaves the screen unchanged, as does one
// of the roll already shown, and the roll on screen may be one the game does
// not keep (after the player's own Reroll, a cover, a close): taken for the
// kept roll, it would let a worse roll be Stored over the better one kept. So
// a Recall is watched for as long as a Reroll is, and then clicked once more:
// a second Recall is harmless, since every answer to either click draws the
// same kept roll, and whichever answer is seen is read right. Unanswered
// again, the kept roll is the one an earlier Recall or Store of this run told,
// which only Kestrane's clicks can have changed since. With none told, the
// screen that two Recalls, 900 ms apart, left as it was is taken for the kept
// roll: a game that lost both, or answers neither within the longest watch,
// would make it wrong, while treating it as unknown would Store nothing until
// the batch's end, on every Start with the kept roll on screen. A watch a stop
// cut short, or a strip that never settled, tells nothing: that kept roll
// reads as unmatched everywhere, and its cautious total, the highest the race
// can show, lets no roll be Stored until a Recall shows the kept roll.
ClickOutcome RerollPace::RecallAndRead(AbilityScores& scores) {
    lastReadKept_ = false;
    readOfReroll_ = false;
    nextBeforeCopied_ = false;
    keptOnScreen_ = true;
    ClickOutcome click;
    if (RecallWatched(click, scores) || !click.made) return click;
    // A player who asked to stop is not kept waiting through a second watch.
    if (!StopSeen() && (RecallWatched(click, scores) || !click.made)) return click;
    if (keptKnown_) {
        keptOnScreen_ = false;
        actions_.ScoresOfPixels(kept_, scores);
    } else if (readSettled_) {
        kept_ = shownRead_;
        keptKnown_ = true;
    } else {
        MarkUnsettled(scores);
    }
    return click;
}

bool RerollPace::RecallWatched(ClickOutcome& click, AbilityScores& scores) {
    SettleLateAnswer();
    RollPixels before{};
    CopyBeforeClick(before);
    WaitOutSettle();
    // A Recall of the roll already shown changes nothing: it is read at the
    // normal point rather than watched for a change that never comes.
    const bool keptShown = keptKnown_ && before == kept_;
    click = actions_.ClickRecall();
    if (!click.made) return false;
    releaseMs_ = actions_.NowMs() - NormalRedrawWaitMs;
    StripPoller poller(actions_, releaseMs_, before);
    if (keptShown) {
        poller.Copy();
        ReadWatched(poller, SettleStep::ReadLate, scores);
        return true;
    }
    WatchAndRead(poller, scores);
    // A strip that never settled, or never changed, tells nothing of the kept roll.
    if (readUnanswered_ || !readSettled_) return false;
    kept_ = shownRead_;
    keptKnown_ = true;
    return true;
}

// The normal click and read, to the millisecond, with the strip copied about
// every millisecond of the 50 ms wait to see when the game redraws.
ClickOutcome RerollPace::LearnWhileRerolling(AbilityScores& scores) {
    RollPixels before{};
    RollPixels last{};
    CopyBeforeClick(before);
    WaitOutSettle();
    ClickOutcome press = actions_.PressReroll(NormalClickGapMs, NormalClickGapMs);
    if (!press.made) return press;
    // The game answers the release: a change up to here belongs to an earlier
    // click, drawn after the normal read.
    actions_.CopyRollPixels(last);
    if (last != before || (polled_ && before != lastPolled_)) learning_.AddChangeAfterTheWait();
    NoteChangeSinceRead(last);
    actions_.ReleaseReroll();
    releaseMs_ = actions_.NowMs();
    StripPoller poller(actions_, releaseMs_, last);
    while (actions_.NowMs() - releaseMs_ < NormalRedrawWaitMs) {
        const double copyStart = poller.Copy();
        actions_.WaitUntilMs(releaseMs_ + std::min(copyStart + StripPollMs, NormalRedrawWaitMs));
    }
    WatchAndRead(poller, scores);
    learning_.Add(poller.Sample());
    lastPolled_ = poller.Last();
    polled_ = true;
    return press;
}

ClickOutcome RerollPace::RerollFast(AbilityScores& scores, bool fromLastRead) {
    RollPixels last = lastRead_;
    WaitOutSettle();
    ClickOutcome press = actions_.PressReroll(FastMoveGapMs, FastClickGapMs);
    if (!press.made) return press;
    if (!fromLastRead) actions_.CopyRollPixels(last);
    actions_.ReleaseReroll();
    releaseMs_ = actions_.NowMs();
    StripPoller poller(actions_, releaseMs_, last);
    for (;;) {
        const double copyStart = poller.Copy();
        SettleStep step = NextSettleStep(plan_, poller.Sample(), poller.CopiedMs());
        if (step == SettleStep::KeepWatching && StopEndsWatch(poller.CopiedMs())) step = SettleStep::Unsettled;
        switch (step) {
        case SettleStep::KeepWatching:
            actions_.WaitUntilMs(releaseMs_ + NextCopyAtMs(plan_, poller.Sample(), copyStart));
            continue;
        case SettleStep::ReadNow:
            unansweredRolls_ = 0;
            NoteAnswer(poller.Sample(), step);
            ReadWatched(poller, SettleStep::ReadNow, scores);
            // A glyph that matches nothing may be one half drawn: the normal watch decides.
            if (AnyUnmatched(scores)) {
                actions_.WaitUntilMs(releaseMs_ + NormalRedrawWaitMs);
                WatchAndRead(poller, scores);
            } else {
                lastRead_ = poller.Last();
                lastReadKept_ = true;
            }
            return press;
        case SettleStep::ReadLate: {
            unansweredRolls_ = 0;
            // Every part changed and quiet for the margin, as before a read ahead of the normal point.
            const bool whole = EveryPartChanged(plan_, poller.Sample());
            const int changesSeen = poller.Sample().changes;
            actions_.WaitUntilMs(releaseMs_ + NormalRedrawWaitMs);
            WatchAndRead(poller, scores);
            // Such a roll, read with nothing changed since, is as whole as an
            // earlier read: the next click starts from this copy at once. A
            // settle and a copy more, with the button held, cost a game on a
            // frame clock a frame now and then. A read that gave up waiting for
            // a part, or saw a change after the wait, keeps the normal settle
            // and the look before the next click.
            if (whole && readWatch_.Sample().changes == changesSeen && readSettled_ && !readUnanswered_ &&
                !AnyUnmatched(scores)) {
                settleEndsMs_ = 0;
                lastRead_ = shownRead_;
                lastReadKept_ = true;
            }
            return press;
        }
        case SettleStep::Unanswered:
            // Never a second click: whether the game lost this one, repeated
            // the last roll exactly or is still busy cannot be told from the
            // screen, and a second click on a roll the game made late would
            // throw that roll away unread (it might be the best) and set the
            // count apart from the game's. The screen, unchanged, is read as
            // the roll: a repeat is then read right, and a lost click only
            // reads a roll already judged once more, which can never be
            // Stored. Kestrane then counts one roll more than the game.
            CountUnansweredRoll();
            ReadWatched(poller, step, scores);
            return press;
        case SettleStep::Unsettled:
            ReadWatched(poller, step, scores);
            return press;
        }
    }
}

NormalWatchRule RerollPace::WatchRule(double quietMs, double unchangedBoundMs) const {
    NormalWatchRule rule;
    rule.unchangedBoundMs = unchangedBoundMs;
    rule.parts = partsSeen_.Parts();
    rule.partsKnown = partsSeen_.Known();
    rule.marginMs = std::max(SettleMarginMs, plan_.marginMs);
    rule.quietMs = quietMs;
    return rule;
}

// A game that redraws within the normal wait is read at the first copy, as
// the normal pace always read it. One that answers later (a game on a frame
// timer behind a wrapper's vsync, or under Wine, draws 60 ms or more after
// the click) is watched until it has drawn every part the watch knows and
// stayed the same for the margin; until its parts are known, a roll that did
// not change in every area waits for UnknownPartsQuietMs of quiet, so a part
// that comes late is never read torn.
void RerollPace::WatchAndRead(StripPoller& poller, AbilityScores& scores, double unchangedBoundMs) {
    NormalWatchRule rule = WatchRule(0, unchangedBoundMs);
    bool first = true;
    for (;;) {
        const double copyStart = poller.Copy();
        if (first) rule.firstCopyByMs = poller.CopiedMs();
        first = false;
        SettleStep step = NextNormalStep(rule, poller.Sample(), poller.CopiedMs());
        if (step == SettleStep::KeepWatching && StopEndsWatch(poller.CopiedMs())) step = SettleStep::Unsettled;
        if (step != SettleStep::KeepWatching) {
            partsSeen_.Add(poller.Sample());
            NoteAnswer(poller.Sample(), step);
            ReadWatched(poller, step, scores);
            return;
        }
        actions_.WaitUntilMs(releaseMs_ + copyStart + StripPollMs);
    }
}

void RerollPace::ReadWatched(const StripPoller& poller, SettleStep how, AbilityScores& scores, bool settle) {
    shownRead_ = poller.Last();
    readTaken_ = true;
    readWatch_ = poller.Watch();
    readCopyStartMs_ = poller.PreviousCopyMs();
    readUnanswered_ = how == SettleStep::Unanswered;
    readSettled_ = how != SettleStep::Unsettled;
    actions_.ScoresOfPixels(shownRead_, scores);
    // The normal pace's settle after a read, kept at every pace but the fast
    // one, is waited out before the next click (see CopyBeforeClick).
    if (settle && how != SettleStep::ReadNow) settleEndsMs_ = actions_.NowMs() + SettleAfterReadMs;
}

// The copy a click starts from is taken at the end of the settle after the
// last read, so the settle holds it, and the click's working out after it,
// rather than them adding up (a copy takes about a millisecond under Wine, and
// so does the working out), and a part the game draws late within the settle
// is still seen as the last roll's.
void RerollPace::CopyBeforeClick(RollPixels& before) {
    if (nextBeforeCopied_) {
        before = nextBefore_;
        nextBeforeCopied_ = false;
        return;
    }
    if (settleEndsMs_ > 0) actions_.WaitUntilMs(settleEndsMs_ - usualCopyMs_ - ClickWorkingOutMs);
    const double startMs = actions_.NowMs();
    actions_.CopyRollPixels(before);
    usualCopyMs_ = std::min(actions_.NowMs() - startMs, SettleAfterReadMs - ClickWorkingOutMs);
}

void RerollPace::WaitOutSettle() {
    if (settleEndsMs_ > 0) actions_.WaitUntilMs(settleEndsMs_);
    settleEndsMs_ = 0;
}

void RerollPace::NoteChangeSinceRead(const RollPixels& now) {
    if (!readTaken_ || readUnanswered_) return;
    partsSeen_.AddLateAreas(AreasThatDiffer(shownRead_, now));
}

void RerollPace::SettleLateAnswer() {
    if (!readTaken_ || !readUnanswered_) return;
    readUnanswered_ = false;
    RollPixels last{};
    RollPixels current{};
    actions_.CopyRollPixels(last);
    earlierAnswerPending_ = last == shownRead_;
    if (earlierAnswerPending_) return;
    // The game answered after all: what it drew is the last click's roll, so
    // the next click's change is counted from it once it is whole.
    lastReadKept_ = false;
    const double startMs = actions_.NowMs();
    double quietSinceMs = startMs;
    while (actions_.NowMs() - quietSinceMs < QuietBeforeStoreMs && actions_.NowMs() - startMs < LongestWatchMs &&
           !StopEndsWatch(actions_.NowMs() - startMs)) {
        actions_.WaitUntilMs(actions_.NowMs() + StripPollMs);
        actions_.CopyRollPixels(current);
        if (current != last) {
            last = current;
            quietSinceMs = actions_.NowMs();
        }
    }
    shownRead_ = last;
}

void RerollPace::CountUnansweredRoll() {
    if (++unansweredRolls_ < UnansweredRollsBeforeNormalPace) return;
    stage_ = Stage::Normal;
    actions_.ShowPace(PaceShown::Normal);
}

void RerollPace::ConfirmBeforeStore(AbilityScores& scores) {
    lastReadKept_ = false;
    // A part can come after the normal point on a busy machine or a late
    // game, and a roll torn between two (Strength and Dexterity of a high roll
    // over the rest of a low one) can look better than the best: a Store would
    // keep a worse roll and pass over the better ones after it. So, at every
    // pace and after any fall back, the roll is read again at the normal point
    // at the soonest, once every part the watch knows has changed since the
    // click and the strip has stayed the same for longer than the game's
    // parts lie apart (StoreQuietMs); the later read decides.
    actions_.WaitUntilMs(releaseMs_ + NormalRedrawWaitMs);
    StripPoller poller(actions_, releaseMs_, shownRead_, readWatch_, readCopyStartMs_);
    NormalWatchRule rule = WatchRule(StoreQuietMs(), LateAnswerWatchMs);
    const int changesAtRead = readWatch_.Sample().changes;
    // A roll that may be the answer to the click before: this click's own
    // answer is waited for, as long as a busy game's answer ever takes, and
    // the watch goes on from the first change after the read.
    const bool owed = answerMayBeOwed_;
    if (owed) {
        answerMayBeOwed_ = false;
        while (poller.Sample().changes == changesAtRead && actions_.NowMs() - releaseMs_ < LateAnswerWatchMs) {
            const double copyStart = poller.Copy();
            if (poller.Sample().changes == changesAtRead) actions_.WaitUntilMs(releaseMs_ + copyStart + StripPollMs);
        }
    }
    for (;;) {
        const double copyStart = poller.Copy();
        SettleStep step = NextNormalStep(rule, poller.Sample(), poller.CopiedMs());
        if (step == SettleStep::KeepWatching && StopEndsWatch(poller.CopiedMs())) step = SettleStep::Unsettled;
        if (step != SettleStep::KeepWatching) {
            // What this watch saw after the read teaches the game's parts,
            // which a first look at 50 ms cannot tell apart; a roll that came
            // after another's late answer teaches nothing of them.
            if (!owed && poller.Sample().changes > changesAtRead && step != SettleStep::Unsettled) {
                partsSeen_.Add(poller.Sample());
                NoteSpread(poller.Sample());
            }
            // The Store's click follows at once: no settle after this read.
            ReadWatched(poller, step, scores, false);
            if (step == SettleStep::Unsettled) MarkUnsettled(scores);
            return;
        }
        actions_.WaitUntilMs(releaseMs_ + copyStart + StripPollMs);
    }
}

void RerollPace::RollStored() {
    kept_ = shownRead_;
    keptKnown_ = true;
}

void RerollPace::BatchEnded() {
    // The batch's end and the next one's start recall the kept roll.
    lastReadKept_ = false;
    if (stage_ != Stage::Learning) return;
    plan_ = learning_.Plan();
    stage_ = plan_.fast ? Stage::Fast : Stage::Normal;
    actions_.ShowPace(plan_.fast ? PaceShown::Fast : PaceShown::Normal);
}
