#include "roller/redraw_watch.h"

#include <algorithm>
#include <utility>

#include "roller/reroll_pace.h"
#include "roller/roller_pace.h"

void RedrawWatch::NoteChange(double afterMs, double byMs, AreaSet areas) {
    if (!sample_.changed) {
        sample_.changed = true;
        sample_.firstChangeAfterMs = afterMs;
        sample_.firstChangeByMs = byMs;
    }
    sample_.lastChangeByMs = byMs;
    ++sample_.changes;
    sample_.widestChangeWindowMs = std::max(sample_.widestChangeWindowMs, byMs - afterMs);
    for (int area = 0; area < AbilityCount; ++area) {
        const AreaSet bit = 1u << area;
        if (!(areas & bit)) continue;
        const auto index = static_cast<std::size_t>(area);
        if (!(sample_.changedAreas & bit)) {
            sample_.areaFirstChangeAfterMs[index] = afterMs;
            sample_.areaFirstChangeByMs[index] = byMs;
        }
        sample_.areaLastChangeByMs[index] = byMs;
    }
    sample_.changedAreas |= areas;
}

namespace {

// What one part did in a redraw: from the earliest any of its areas could
// have begun changing to the end of its last change, and whether it changed
// in more than one copy.
struct PartSeen {
    bool changed = false;
    bool inSteps = false;
    double firstAfterMs = 0;
    double firstByMs = 0;
    double lastByMs = 0;
};

PartSeen PartOf(AreaSet part, const RedrawSample& sample) {
    PartSeen seen;
    for (int area = 0; area < AbilityCount; ++area) {
        if (!(part & sample.changedAreas & (1u << area))) continue;
        const auto index = static_cast<std::size_t>(area);
        if (!seen.changed) {
            seen = {true, false, sample.areaFirstChangeAfterMs[index], sample.areaFirstChangeByMs[index],
                    sample.areaLastChangeByMs[index]};
            continue;
        }
        seen.firstAfterMs = std::min(seen.firstAfterMs, sample.areaFirstChangeAfterMs[index]);
        seen.firstByMs = std::min(seen.firstByMs, sample.areaFirstChangeByMs[index]);
        seen.lastByMs = std::max(seen.lastByMs, sample.areaLastChangeByMs[index]);
    }
    seen.inSteps = seen.changed && seen.lastByMs > seen.firstByMs;
    return seen;
}

// No parts known: the whole strip is one.
std::vector<AreaSet> PartsOrWhole(const std::vector<AreaSet>& parts) {
    return parts.empty() ? std::vector<AreaSet>{AllAreas} : parts;
}

}  // namespace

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
    answered_.push_back(sample);
    for (int area = 0; area < AbilityCount; ++area) {
        const auto index = static_cast<std::size_t>(area);
        if (sample.changedAreas & (1u << area)) {
            areaOffsetsMs_[index].push_back(sample.areaLastChangeByMs[index] - sample.firstChangeByMs);
        }
    }
}

RedrawPlan RedrawLearning::Plan() const {
    RedrawPlan plan;
    plan.parts = PartsOfRedraw(areaOffsetsMs_);
    // The parts explain a game that draws its areas at different times; what
    // is left is a part changing in more than one copy. A copy made while a
    // one-step paint is under way sees that now and then, a poll apart; only
    // a habit of it sets a span.
    std::vector<double> stepSpansMs;
    for (const RedrawSample& sample : answered_) {
        double spanMs = -1;
        for (const AreaSet part : PartsOrWhole(plan.parts)) {
            const PartSeen seen = PartOf(part, sample);
            if (seen.inSteps) spanMs = std::max(spanMs, seen.lastByMs - seen.firstAfterMs);
        }
        if (spanMs >= 0) stepSpansMs.push_back(spanMs);
    }
    const auto answered = static_cast<int>(answered_.size());
    if (static_cast<int>(stepSpansMs.size()) * 10 > answered) {
        // The usual span, not the longest: redraws stretched by a busy machine
        // would set a span, and with it a margin, that puts most reads past the
        // normal point (and the game's learning past the fast pace's bar). A
        // longer redraw is still read whole: its every part is waited for, and
        // it is read only once quiet for the margin.
        const auto middle = stepSpansMs.begin() + static_cast<std::ptrdiff_t>(stepSpansMs.size() / 2);
        std::nth_element(stepSpansMs.begin(), middle, stepSpansMs.end());
        plan.spanMs = *middle;
    }
    plan.marginMs = SettleMarginMs + plan.spanMs / 4;
    // A roll can repeat the one before it, so a few unanswered rerolls are
    // allowed; a game that mostly does not answer within the wait is not fast.
    const bool answersMostly = answered >= LeastAnsweredRerolls && (answered + blurred_) * 10 >= samples_ * 9;
    // Polls that mostly come late cannot watch the game closely enough. On a
    // busy machine a poll stalls now and then, and a redraw in two parts gives
    // each redraw two changes for a stall to blur; the redraws seen sharply
    // teach the same, and a stall in the fast pace only delays a read.
    const bool watchedClosely = blurred_ * 2 <= samples_;
    // A screen that changed after the normal read, before the next click, in
    // more than one roll in four: a game still drawing the roll before last at
    // each click looks like one that answers at once, so its redraws tell
    // nothing of when a click is answered.
    const bool answersItsOwnClick = changesAfterTheWait_ * 4 <= answered;
    // A game that usually answers only after the normal point: there the
    // normal pace's first look tells a change already on screen (the click
    // before's late answer) from this click's own, which the fast pace's
    // first look, at the release, cannot.
    std::vector<double> answersAfterMs;
    for (const RedrawSample& sample : answered_) answersAfterMs.push_back(sample.firstChangeAfterMs);
    bool answersBeforeNormalPoint = false;
    if (!answersAfterMs.empty()) {
        const auto middle = answersAfterMs.begin() + static_cast<std::ptrdiff_t>(answersAfterMs.size() / 2);
        std::nth_element(answersAfterMs.begin(), middle, answersAfterMs.end());
        answersBeforeNormalPoint = *middle <= NormalRedrawWaitMs;
    }
    // A game whose rolls are whole only near or after the normal point (a
    // frame clock behind a slow paint) still gains the fast click's 29 ms: a
    // read there is a cost weighed in the cycle, and is made as the normal
    // pace makes it. A read the plan would have made of a redraw still
    // changing is caught by the read before a Store, but a plan that would
    // make such reads often is not the game's.
    const PaceCycles cycles = CyclesOf(plan, answered_);
    const bool readsWhole = cycles.tornReads * 10 <= answered;
    plan.fast = answersMostly && watchedClosely && answersItsOwnClick && answersBeforeNormalPoint && readsWhole &&
                cycles.fastMs < cycles.normalMs;
    return plan;
}

namespace {

// Every part has drawn something of the new roll. A score can repeat the one
// before it, but all of a part's seldom do; such a roll is watched for longer.
bool EveryPartChanged(const std::vector<AreaSet>& parts, const RedrawSample& seen) {
    return std::all_of(parts.begin(), parts.end(), [&](AreaSet part) { return (seen.changedAreas & part) != 0; });
}

}  // namespace

bool EveryPartChanged(const RedrawPlan& plan, const RedrawSample& seen) { return EveryPartChanged(plan.parts, seen); }

namespace {

// When the strip, with every part changed, is final: before the normal point
// once the part that began changing last is past the learned span, and the
// strip has been quiet for the margin; else at the normal point, or once
// quiet after a later change.
double ReadAtMs(const RedrawPlan& plan, const RedrawSample& seen) {
    double lastPartBeganMs = seen.firstChangeByMs;
    for (const AreaSet part : plan.parts) lastPartBeganMs = std::max(lastPartBeganMs, PartOf(part, seen).firstByMs);
    const double early =
        std::max(lastPartBeganMs + plan.spanMs + plan.marginMs, seen.lastChangeByMs + plan.marginMs);
    if (early < NormalRedrawWaitMs) return early;
    return std::max(NormalRedrawWaitMs, seen.lastChangeByMs + plan.marginMs);
}

// How long a redraw with a part still unchanged is watched: a part whose
// scores all repeat the last roll's never changes.
double PartWaitEndsMs(const RedrawSample& seen) { return seen.firstChangeByMs + NormalRedrawWaitMs; }

}  // namespace

PaceCycles CyclesOf(const RedrawPlan& plan, const std::vector<RedrawSample>& answered) {
    PaceCycles cycles;
    if (answered.empty()) return cycles;
    for (const RedrawSample& sample : answered) {
        // The normal watch reads at its first look what was whole by then, else once quiet.
        const double normalReadMs = sample.lastChangeByMs <= NormalRedrawWaitMs
                                        ? NormalRedrawWaitMs
                                        : sample.lastChangeByMs + SettleMarginMs;
        cycles.normalMs += 2.0 * NormalClickGapMs + normalReadMs + SettleAfterReadMs;
        // The fast read: once every part has changed and gone quiet, or, with
        // a part whose scores repeated, at the end of the wait for it. A
        // change after the span and margin from the last part's start could
        // have come after a read made as the strip stood quiet before it.
        const bool everyPart = EveryPartChanged(plan, sample);
        if (everyPart) {
            double lastPartBeganMs = sample.firstChangeByMs;
            for (const AreaSet part : plan.parts) {
                lastPartBeganMs = std::max(lastPartBeganMs, PartOf(part, sample).firstByMs);
            }
            const double earliestReadMs = lastPartBeganMs + plan.spanMs + plan.marginMs;
            if (earliestReadMs < NormalRedrawWaitMs && sample.lastChangeByMs > earliestReadMs) ++cycles.tornReads;
        }
        const double fastReadMs = everyPart ? ReadAtMs(plan, sample)
                                            : std::max(PartWaitEndsMs(sample), sample.lastChangeByMs + plan.marginMs);
        // A read with every part changed starts the next click from its own
        // copy, before the normal point or after it; only one that gave up
        // waiting for a part keeps the normal settle.
        const bool settles = !everyPart;
        cycles.fastMs += FastMoveGapMs + FastClickGapMs + fastReadMs + (settles ? SettleAfterReadMs : 0);
    }
    const auto count = static_cast<double>(answered.size());
    cycles.normalMs /= count;
    cycles.fastMs /= count;
    return cycles;
}

SettleStep NextSettleStep(const RedrawPlan& plan, const RedrawSample& seen, double nowMs) {
    if (!seen.changed) return nowMs >= LongestWatchMs ? SettleStep::Unanswered : SettleStep::KeepWatching;
    if (nowMs >= LongestWatchMs) return SettleStep::Unsettled;
    if (!EveryPartChanged(plan, seen)) {
        return nowMs >= PartWaitEndsMs(seen) ? SettleStep::ReadLate : SettleStep::KeepWatching;
    }
    const double readAt = ReadAtMs(plan, seen);
    if (nowMs < readAt) return SettleStep::KeepWatching;
    return readAt < NormalRedrawWaitMs ? SettleStep::ReadNow : SettleStep::ReadLate;
}

double NextCopyAtMs(const RedrawPlan& plan, const RedrawSample& seen, double copyStartMs) {
    const double nextPoll = copyStartMs + StripPollMs;
    if (!seen.changed || !EveryPartChanged(plan, seen)) return nextPoll;
    return std::max(nextPoll, ReadAtMs(plan, seen));
}

void PartsSeen::Add(const RedrawSample& sample) {
    if (!sample.changed) return;
    ++answered_;
    std::vector<std::pair<double, int>> changes;
    for (int area = 0; area < AbilityCount; ++area) {
        if (sample.changedAreas & (1u << area)) {
            changes.emplace_back(sample.areaLastChangeByMs[static_cast<std::size_t>(area)], area);
        }
    }
    std::sort(changes.begin(), changes.end());
    for (std::size_t i = 1; i < changes.size(); ++i) {
        if (changes[i].first - changes[i - 1].first <= PartGapMs) continue;
        AreaSet late = 0;
        for (std::size_t j = i; j < changes.size(); ++j) late |= 1u << changes[j].second;
        Sighted(late);
    }
}

void PartsSeen::AddLateAreas(AreaSet late) {
    if (late != 0 && late != AllAreas) Sighted(late);
}

void PartsSeen::Sighted(AreaSet late) {
    for (auto& [areas, sightings] : lateSets_) {
        if (areas == late) {
            ++sightings;
            return;
        }
    }
    lateSets_.emplace_back(late, 1);
}

std::vector<AreaSet> PartsSeen::Parts() const {
    std::vector<AreaSet> parts{AllAreas};
    for (const auto& [late, sightings] : lateSets_) {
        if (sightings < SightingsOfAPart) continue;
        std::vector<AreaSet> split;
        for (const AreaSet part : parts) {
            if (part & ~late) split.push_back(part & ~late);
            if (part & late) split.push_back(part & late);
        }
        parts = split;
    }
    return parts;
}

SettleStep NextNormalStep(const NormalWatchRule& rule, const RedrawSample& seen, double nowMs) {
    if (!seen.changed) return nowMs >= rule.unchangedBoundMs ? SettleStep::Unanswered : SettleStep::KeepWatching;
    if (nowMs >= LongestWatchMs) return SettleStep::Unsettled;
    const double quietSinceMs = seen.lastChangeByMs;
    if (!EveryPartChanged(rule.parts, seen)) {
        const double waitEndsMs = std::max(PartWaitEndsMs(seen), quietSinceMs + rule.marginMs);
        return nowMs >= waitEndsMs ? SettleStep::ReadLate : SettleStep::KeepWatching;
    }
    double quietMs = rule.quietMs;
    // A score that did not change may be one the game has yet to draw.
    if (!rule.partsKnown && seen.changedAreas != AllAreas) quietMs = std::max(quietMs, UnknownPartsQuietMs);
    // Drawn before the normal point, as the normal pace has always read it.
    if (quietMs == 0 && quietSinceMs <= rule.firstCopyByMs) return SettleStep::ReadLate;
    return nowMs >= quietSinceMs + std::max(quietMs, rule.marginMs) ? SettleStep::ReadLate : SettleStep::KeepWatching;
}
