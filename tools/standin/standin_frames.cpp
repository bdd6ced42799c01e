#include "tools/standin/standin_frames.h"

void FrameRedraw::Schedule(const StandinRoll& roll, std::int64_t tick) {
    const std::int64_t first = tick + 1 + drawing_.lateFrames;
    if (drawing_.split) {
        parts_.push_back({first, 0, AbilityCount / 2, roll});
        parts_.push_back({first + 1, AbilityCount / 2, AbilityCount, roll});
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
    return drawn;
}
