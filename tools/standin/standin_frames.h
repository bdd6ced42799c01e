// The stand-in's slow-game behaviour: a roll reaches the screen only on a tick
// of a frame timer, some frames late, and optionally in two parts a frame
// apart (the first scores in screen order first). Portable; the window drives the ticks.
#pragma once

#include <cstdint>
#include <deque>

#include "tools/standin/standin_rolls.h"

struct FrameDrawing {
    int lateFrames = 0;   // frames more before the first part
    int splitAfter = 0;   // 1..5: the scores after this many, in screen order, a frame later; 0 all at once
    // With lateFrames: only every this many-th reroll is late, the others are
    // drawn on the next frame; 0 every roll is late.
    int lateEvery = 0;
    // A game that composes its whole frame on every tick (--paint-ms with
    // --frame-ms): the window is painted on each tick, changed or not.
    bool wholeFrameEachTick = false;
};

class FrameRedraw {
public:
    explicit FrameRedraw(FrameDrawing drawing) : drawing_(drawing) {}

    // A click made during frame `tick` shows `roll`: from tick + 1 + late on.
    // A Reroll counts towards every lateEvery-th reroll; a Recall does not.
    void Schedule(const StandinRoll& roll, std::int64_t tick, bool reroll);
    // Draws into `displayed` every part due by `tick`; true when the window
    // is to be painted: any part was, or every frame is painted whole.
    bool DrawDue(std::int64_t tick, StandinRoll& displayed);

private:
    struct Part {
        std::int64_t dueTick;
        int firstAbility;
        int endAbility;
        StandinRoll roll;
    };
    FrameDrawing drawing_;
    std::int64_t rerolls_ = 0;
    std::deque<Part> parts_;
};
