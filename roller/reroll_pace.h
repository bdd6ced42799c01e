// How one reroll is clicked and read: at the normal pace, or at the fast pace,
// which first learns the game's redraw over a batch at the normal pace.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "roller/redraw_watch.h"
#include "roller/roller_actions.h"

class StripPoller;

// Normal gaps between the click's move, press and release.
inline constexpr std::uint32_t NormalClickGapMs = 15;
// Quiet long enough for a frame-timer game whose second part comes a frame
// after the first (15 or 16 ms): a late answer is let settle this long, as
// the template maker's reads are. Before a Store the strip must stay the same
// longer still (see RerollPace::StoreQuietMs).
inline constexpr double QuietBeforeStoreMs = 25;
// What a click works out before its move (where the game's button lies now):
// about a millisecond under Wine, left for it inside the settle before a reroll.
inline constexpr double ClickWorkingOutMs = 1;

class RerollPace {
public:
    RerollPace(RollerActions& actions, bool fastAsked);

    // Before the next click: whether the strip changed since the last reroll's
    // read, as when that read was taken before the game's answer (a watch that
    // ended unanswered, or a late answer to the click before that landed while
    // the click was on its way and was read in its place). The game's roll is
    // the one its last click made, and the screen shows it only now: it is
    // read once quiet into `scores` and must be judged before anything else
    // is clicked. No read before the game's usual answer time after the click
    // is taken as its last: the strip is copied again past that time first.
    bool LateRollSeen(AbilityScores& scores);
    // Clicks Reroll and reads the roll it brings, as the pace in use allows:
    // at every pace, only once the game has drawn it whole (see WatchAndRead).
    // A refused click reads nothing: `scores` is left as it was.
    ClickOutcome RerollAndRead(AbilityScores& scores);
    // Clicks Recall and reads the kept roll it brings back, watched as a
    // reroll is, for as long: the best to beat is never read from the roll
    // before it. A kept roll that cannot be told reads as unmatched in every
    // area, so that nothing is Stored over it.
    ClickOutcome RecallAndRead(AbilityScores& scores);
    // False when the game did not answer the last Recall, whose scores are
    // then the kept roll as an earlier Recall or Store told it.
    bool KeptOnScreen() const { return keptOnScreen_; }
    // Before every Store, at every pace: the roll is read again, no sooner
    // than the normal point, once every part of the game's redraw that the
    // watch knows has changed and the strip has stayed the same for
    // StoreQuietMs; the later read decides. A roll that may be the answer to
    // the click before (see answerMayBeOwed_) first waits for this click's
    // own answer, up to LateAnswerWatchMs. A strip that never settles reads
    // as unmatched in every area, so it is never Stored.
    void ConfirmBeforeStore(AbilityScores& scores);
    // The roll just confirmed was Stored: a Recall that shows it changes nothing.
    void RollStored();
    // After each batch: the first one's learning decides whether to go fast.
    void BatchEnded();

    bool Fast() const { return stage_ == Stage::Fast; }

private:
    enum class Stage { Normal, Learning, Fast };

    ClickOutcome RerollNormally(AbilityScores& scores);
    ClickOutcome LearnWhileRerolling(AbilityScores& scores);
    ClickOutcome RerollFast(AbilityScores& scores, bool fromLastRead);
    // After the normal wait: watches the strip until the game has drawn the
    // roll whole and quiet, then reads it from the last copy.
    void WatchAndRead(StripPoller& poller, AbilityScores& scores, double unchangedBoundMs = LongestWatchMs);
    // The read of the last copy a watch made; the normal settle after a read follows.
    void ReadWatched(const StripPoller& poller, SettleStep how, AbilityScores& scores, bool settle = true);
    // The copy the next click starts from, near the end of the settle after
    // the last read; the settle is then waited out, or left to the click.
    void CopyBeforeClick(RollPixels& before);
    // Waits until the settle after the last read has passed.
    void WaitOutSettle();
    // Areas that changed since the last read was taken as final belong to a later part.
    void NoteChangeSinceRead(const RollPixels& now);
    // After a click read as unanswered: a late answer is let settle before
    // the next click, so it is never taken for that click's roll.
    void SettleLateAnswer();
    // One Recall click, watched until the game draws the kept roll or is
    // taken not to answer; false when it told nothing of the kept roll.
    bool RecallWatched(ClickOutcome& click, AbilityScores& scores);
    NormalWatchRule WatchRule(double quietMs, double unchangedBoundMs) const;
    // What a watch that ended with a read tells of the game: when it answers,
    // and how far apart its parts come.
    void NoteAnswer(const RedrawSample& sample, SettleStep how);
    // How long the strip must stay the same before a Store: longer than the
    // gap between the game's parts as last measured, and never less than
    // UnknownPartsQuietMs, since a normal read's first look at 50 ms cannot
    // tell apart two parts that both came before it.
    double StoreQuietMs() const;
    // The spread of a redraw whose changes the polls saw closely.
    void NoteSpread(const RedrawSample& sample);
    // The usual earliest moment the last answered clicks' answers could have
    // come, in ms after the release: 0 for a game that answers within the wait.
    double UsualAnswerAfterMs() const;
    // Whether a read of `seen` may be of an earlier click's answer (see answerMayBeOwed_).
    bool AnswerMayBeOwed(const RedrawSample& seen, bool afterUnanswered) const;
    // Three fast clicks in a row left unanswered return to the normal pace.
    void CountUnansweredRoll();

    RollerActions& actions_;
    Stage stage_;
    RedrawLearning learning_;
    RedrawPlan plan_;
    PartsSeen partsSeen_;
    int unansweredRolls_ = 0;  // in a row
    // The learning's last copy of the strip before its read, if any.
    RollPixels lastPolled_{};
    bool polled_ = false;
    // The copy a fast read was made from: the screen the next fast click
    // starts from, so no copy is needed before it. Gone after any other read.
    RollPixels lastRead_{};
    bool lastReadKept_ = false;
    double releaseMs_ = 0;
    // When the settle after the last read ends, 0 when none is owed, and how
    // long the last copy before a click took.
    double settleEndsMs_ = 0;
    double usualCopyMs_ = 0;
    // The last read, at any pace: its copy, what the watch had seen of the
    // click by then (the deciding read before a Store goes on from there),
    // and whether the strip had changed at all or settled.
    RollPixels shownRead_{};
    bool readTaken_ = false;
    RedrawWatch readWatch_;
    double readCopyStartMs_ = 0;
    bool readUnanswered_ = false;
    bool readSettled_ = false;
    // The last read was a reroll's (not a Recall's), so a change after it is a late roll.
    bool readOfReroll_ = false;
    // The last read may be of an answer to an earlier click that landed while
    // this one was on its way: a change already there at the first look, on
    // a game that usually answers after it, or after a click left unanswered.
    // This click's own answer may then be still to come.
    bool answerMayBeOwed_ = false;
    // A click read as unanswered whose answer had not come by the next click.
    bool earlierAnswerPending_ = false;
    // The copy a click starts from, when LateRollSeen made it.
    RollPixels nextBefore_{};
    bool nextBeforeCopied_ = false;
    // When the first change of the last answered clicks could have come at
    // the earliest, in ms after the release (a ring).
    static constexpr std::size_t AnswersKept = 9;
    std::array<double, AnswersKept> answerAfterMs_{};
    std::size_t answersNoted_ = 0;
    // The spread of the last redraw whose changes the polls saw closely, from
    // the earliest its first change could have come to the end of its last;
    // below 0 until one was seen.
    double measuredSpreadMs_ = -1;
    // The kept roll as the strip shows it, once a Recall or a Store told it.
    RollPixels kept_{};
    bool keptKnown_ = false;
    bool keptOnScreen_ = false;
};
