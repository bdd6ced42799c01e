#include "roller/redraw_watch.h"

#include <algorithm>
#include <utility>

void RedrawWatch::NoteChange(double afterMs, double byMs, AreaSet areas) {
    if (!sample_.changed) {
        sample_.changed = true;
        sample_.firstChangeAfterMs = afterMs;
        sample_.firstChangeByMs = byMs;
    }
    sample_.lastChangeByMs = byMs;
    ++sample_.changes;
    sample_.widestChangeWindowMs = std::max(sample_.widestChangeWindowMs, byMs - afterMs);
    sample_.changedAreas |= areas;
    for (int area = 0; area < AbilityCount; ++area) {
        if (areas & (1u << area)) sample_.areaLastChangeByMs[static_cast<std::size_t>(area)] = byMs;
    }
}

std::vector<AreaSet> PartsOfRedraw(const std::array<std::vector<double>, AbilityCount>& areaOffsetsMs) {
    // Each area's median: a copy that caught a one-step redraw half painted now
    // and then does not move it.
    std::vector<std::pair<double, int>> usual;
    for (int area = 0; area < AbilityCount; ++area) {
        std::vector<double> offsets = areaOffsetsMs[static_cast<std::size_t>(area)];
        if (offsets.empty()) continue;
        const auto middle = offsets.begin() + static_cast<std::ptrdiff_t>(offsets.size() / 2);
        std::nth_element(offsets.begin(), middle, offsets.end());
        usual.emplace_back(*middle, area);
    }
    std::sort(usual.begin(), usual.end());
    std::vector<AreaSet> parts;
    for (std::size_t i = 0; i < usual.size(); ++i) {
        if (i == 0 || usual[i].first - usual[i - 1].first > PartGapMs) parts.push_back(0);
        parts.back() |= 1u << usual[i].second;
    }
    return parts;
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
        ++drawnInSteps_;
        longestSpanMs_ = std::max(longestSpanMs_, sample.lastChangeByMs - sample.firstChangeAfterMs);
    }
    lastChangesMs_.push_back(sample.lastChangeByMs);
    for (int area = 0; area < AbilityCount; ++area) {
        const auto index = static_cast<std::size_t>(area);
        if (sample.changedAreas & (1u << area)) {
            areaOffsetsMs_[index].push_back(sample.areaLastChangeByMs[index] - sample.firstChangeByMs);
        }
    }
}

RedrawPlan RedrawLearning::Plan() const {
    RedrawPlan plan;
    // A copy made while a one-step redraw paints sees two changes now and
    // then, a poll apart; only a habit of drawing in steps sets a span.
    plan.spanMs = drawnInSteps_ * 10 > answered_ ? longestSpanMs_ : 0;
    plan.marginMs = SettleMarginMs + plan.spanMs / 4;
    plan.parts = PartsOfRedraw(areaOffsetsMs_);
    // A roll can repeat the one before it, so a few unanswered rerolls are
    // allowed; a game that mostly does not answer within the wait is not fast.
    const bool answersMostly = answered_ >= LeastAnsweredRerolls && (answered_ + blurred_) * 10 >= samples_ * 9;
    // Polls that mostly come late cannot watch the game closely enough.
    const bool watchedClosely = blurred_ * 10 <= samples_;
    // A screen still changing within a margin of the normal read did not settle
    // in time. A game that does so now and then, as a late frame on a busy
    // machine, is fast all the same: such a roll is read at the normal point.
    const auto settledLate = std::count_if(lastChangesMs_.begin(), lastChangesMs_.end(), [&](double lastChangeMs) {
        return lastChangeMs + plan.marginMs > NormalRedrawWaitMs;
    });
    const bool settlesInTime = settledLate * 20 <= answered_;
    plan.fast = answersMostly && watchedClosely && settlesInTime && !changedAfterTheWait_;
    return plan;
}

namespace {

// Every part has drawn something of the new roll. A score can repeat the one
// before it, but all of a part's seldom do; such a roll waits for the normal point.
bool EveryPartChanged(const RedrawPlan& plan, const RedrawSample& seen) {
    return std::all_of(plan.parts.begin(), plan.parts.end(),
                       [&](AreaSet part) { return (seen.changedAreas & part) != 0; });
}

double ReadDueAtMs(const RedrawPlan& plan, const RedrawSample& seen) {
    return std::max(seen.firstChangeByMs + plan.spanMs + plan.marginMs, seen.lastChangeByMs + plan.marginMs);
}

}  // namespace

SettleStep NextSettleStep(const RedrawPlan& plan, const RedrawSample& seen, double nowMs) {
    if (!seen.changed) return nowMs >= NormalRedrawWaitMs ? SettleStep::Missed : SettleStep::KeepWatching;
    // Past the normal point nothing is gained: read where the normal pace reads.
    if (!EveryPartChanged(plan, seen)) {
        return nowMs + plan.marginMs >= NormalRedrawWaitMs ? SettleStep::NormalRead : SettleStep::KeepWatching;
    }
    const double readAt = ReadDueAtMs(plan, seen);
    if (readAt >= NormalRedrawWaitMs) return SettleStep::NormalRead;
    return nowMs >= readAt ? SettleStep::ReadNow : SettleStep::KeepWatching;
}

double NextCopyAtMs(const RedrawPlan& plan, const RedrawSample& seen, double copyStartMs) {
    const double nextPoll = copyStartMs + StripPollMs;
    if (!seen.changed || !EveryPartChanged(plan, seen)) return nextPoll;
    return std::max(nextPoll, ReadDueAtMs(plan, seen));
}
