// How one reroll is clicked and read: at the normal pace, or at the fast pace,
// which first learns the game's redraw over a batch at the normal pace.
#pragma once

#include <cstdint>

#include "roller/redraw_watch.h"
#include "roller/roller_actions.h"

// Normal gaps between the click's move, press and release.
inline constexpr std::uint32_t NormalClickGapMs = 15;
// Before a Store at the fast pace, or in its first batch, the strip must have
// stayed the same this long: longer than a frame of a game on a 15 or 16 ms
// frame timer whose second part comes a frame after the first.
inline constexpr double QuietBeforeStoreMs = 25;

class RerollPace {
public:
    RerollPace(RollerActions& actions, bool fastAsked);

    // Clicks Reroll and reads the roll it brings, as the pace in use allows.
    // A refused click reads nothing: `scores` is left as it was.
    ClickOutcome RerollAndRead(AbilityScores& scores);
    // Before a Store at the fast pace or while learning: the roll is read
    // again, no sooner than the normal point and once the strip is quiet, and
    // the later read decides.
    void ConfirmBeforeStore(AbilityScores& scores);
    // After each batch: the first one's learning decides whether to go fast.
    void BatchEnded();

    bool Fast() const { return stage_ == Stage::Fast; }

private:
    enum class Stage { Normal, Learning, Fast };

    ClickOutcome RerollNormally(AbilityScores& scores);
    ClickOutcome LearnWhileRerolling(AbilityScores& scores);
    ClickOutcome RerollFast(AbilityScores& scores, bool fromLastRead);
    void ReadAtNormalPoint(AbilityScores& scores);
    // Reads once the strip has not changed for QuietBeforeStoreMs.
    void ReadOnceQuiet(AbilityScores& scores);
    // Three rolls in a row not drawn whole by the normal point return to the normal pace.
    void CountLateRoll(bool drawnByNormalPoint);

    RollerActions& actions_;
    Stage stage_;
    RedrawLearning learning_;
    RedrawPlan plan_;
    int lateRolls_ = 0;  // in a row
    // The learning's last copy of the strip before its read, if any.
    RollPixels lastPolled_{};
    bool polled_ = false;
    // The copy a fast read was made from: the screen the next fast click
    // starts from, so no copy is needed before it. Gone after any other read.
    RollPixels lastRead_{};
    bool lastReadKept_ = false;
    double releaseMs_ = 0;
};
