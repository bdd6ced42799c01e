#include "roller/redraw_watch.h"

#include <algorithm>

void RedrawWatch::NoteChange(double afterMs, double byMs) {
    if (!sample_.changed) {
        sample_.changed = true;
        sample_.firstChangeAfterMs = afterMs;
        sample_.firstChangeByMs = byMs;
    }
    sample_.lastChangeByMs = byMs;
    ++sample_.changes;
    sample_.widestChangeWindowMs = std::max(sample_.widestChangeWindowMs, byMs - afterMs);
}

void RedrawLearning::Add(const RedrawSample& sample) {
    ++samples_;
    if (!sample.changed) return;
    if (sample.widestChangeWindowMs > LongestTellingCopyMs) {
        ++blurred_;
        return;
    }
    ++answered_;
    if (sample.changes > 1) {
        ++drawnInParts_;
        longestSpanMs_ = std::max(longestSpanMs_, sample.lastChangeByMs - sample.firstChangeAfterMs);
    }
    latestChangeMs_ = std::max(latestChangeMs_, sample.lastChangeByMs);
}

RedrawPlan RedrawLearning::Plan() const {
    RedrawPlan plan;
    plan.spanMs = longestSpanMs_;
    plan.marginMs = SettleMarginMs + longestSpanMs_ / 4;
    // A roll can repeat the one before it, so a few unanswered rerolls are
    // allowed; a game that mostly does not answer within the wait is not fast.
    const bool answersMostly = answered_ >= LeastAnsweredRerolls && (answered_ + blurred_) * 10 >= samples_ * 9;
    // Polls that mostly come late cannot watch the game closely enough.
    const bool watchedClosely = blurred_ * 10 <= samples_;
    // A screen still changing within a margin of the normal read never settled.
    const bool settlesInTime = latestChangeMs_ + plan.marginMs <= NormalRedrawWaitMs;
    // A game that draws its scores in parts is read at the normal point: how far
    // apart its parts come depends on its load, and a read between two parts
    // would judge a roll that is half the last one. A copy made while a one-step
    // redraw paints can see two changes now and then, so only a habit counts.
    const bool drawsInOneStep = drawnInParts_ * 10 <= answered_;
    plan.fast = answersMostly && watchedClosely && settlesInTime && drawsInOneStep && !changedAfterTheWait_;
    return plan;
}

SettleStep NextSettleStep(const RedrawPlan& plan, const RedrawSample& seen, double nowMs) {
    if (!seen.changed) return nowMs >= NormalRedrawWaitMs ? SettleStep::Missed : SettleStep::KeepWatching;
    const double readAt =
        std::max(seen.firstChangeByMs + plan.spanMs + plan.marginMs, seen.lastChangeByMs + plan.marginMs);
    // Past the normal point nothing is gained: read where the normal pace reads.
    if (readAt >= NormalRedrawWaitMs) return SettleStep::NormalRead;
    return nowMs >= readAt ? SettleStep::ReadNow : SettleStep::KeepWatching;
}
