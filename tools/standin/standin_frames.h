// The stand-in's slow-game behaviour: a roll reaches the screen only on a tick
// of a frame timer, some frames late, and optionally in two parts a frame
// apart (the top three scores first). Portable; the window drives the ticks.
#pragma once

#include <cstdint>
#include <deque>

#include "tools/standin/standin_rolls.h"

struct FrameDrawing {
    int lateFrames = 0;   // frames more before the first part
    bool split = false;   // the bottom three scores one frame after the top three
};

class FrameRedraw {
public:
    explicit FrameRedraw(FrameDrawing drawing) : drawing_(drawing) {}

    // A click made during frame `tick` shows `roll`: from tick + 1 + late on.
    void Schedule(const StandinRoll& roll, std::int64_t tick);
    // Draws into `displayed` every part due by `tick`; true when any was.
    bool DrawDue(std::int64_t tick, StandinRoll& displayed);

private:
    struct Part {
        std::int64_t dueTick;
        int firstAbility;
        int endAbility;
        StandinRoll roll;
    };
    FrameDrawing drawing_;
    std::deque<Part> parts_;
};
