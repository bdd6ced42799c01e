#include "tools/standin/standin_frames.h"

#include <algorithm>

void FrameRedraw::Schedule(const StandinRoll& roll, std::int64_t tick, bool reroll) {
    if (reroll) ++rerolls_;
    const bool late = drawing_.lateEvery == 0 || (reroll && rerolls_ % drawing_.lateEvery == 0);
    // A roll drawn late may come after the next click's: parts stay in due order.
    std::int64_t first = tick + 1 + (late ? drawing_.lateFrames : 0);
    if (!parts_.empty()) first = std::max(first, parts_.back().dueTick);
    if (drawing_.splitAfter > 0) {
        parts_.push_back({first, 0, drawing_.splitAfter, roll});
        parts_.push_back({first + 1, drawing_.splitAfter, AbilityCount, roll});
    } else {
        parts_.push_back({first, 0, AbilityCount, roll});
    }
}

bool FrameRedraw::DrawDue(std::int64_t tick, StandinRoll& displayed) {
    bool drawn = false;
    // Parts are queued in due order, since ticks only grow.
    while (!parts_.empty() && parts_.front().dueTick <= tick) {
        const Part& part = parts_.front();
        for (int ability = part.firstAbility; ability < part.endAbility; ++ability) {
            const auto index = static_cast<std::size_t>(ability);
            displayed.scores[index] = part.roll.scores[index];
        }
        if (part.firstAbility == Strength) displayed.strengthPercentile = part.roll.strengthPercentile;
        parts_.pop_front();
        drawn = true;
    }
    return drawn || drawing_.wholeFrameEachTick;
}
