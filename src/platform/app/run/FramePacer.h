#pragma once
// Paces the fixed game frame against the wall clock. The game always steps 1/60 s of game time
// per frame (the fly controllers move a fixed step per frame), so the loop runs as many frames as
// the clock has advanced, then renders once. On a slow machine that is two or three frames per
// render and the game keeps real speed; past `maxFramesPerRender` the rest of the time is let go,
// so a very slow machine runs the game slower instead of spiralling into ever longer catch-ups.
// Pure: it reads no clock itself; the loop feeds it the time in seconds.

#include <cstdint>

namespace iron {

class FramePacer {
public:
    explicit FramePacer(double frameTime = 1.0 / 60.0, int maxFramesPerRender = 4);

    // The clock reads `now` seconds: how many game frames to run before the next render. The
    // first call (and the first after pause()) only starts the count and gives 0.
    int framesDue(double now);
    // Game time stands still (focus lost, minimised): time until the next framesDue() after this
    // is not made up later.
    void pause() { started_ = false; }

    double frameTime() const { return frameTime_; }
    int maxFramesPerRender() const { return maxFrames_; }
    // Clock time not yet turned into frames, in [0, frameTime).
    double pending() const { return pending_; }
    // Clock time let go because the machine could not keep up, in total.
    double dropped() const { return dropped_; }

private:
    double frameTime_;
    int maxFrames_;
    bool started_ = false;
    double last_ = 0.0;
    double pending_ = 0.0;
    double dropped_ = 0.0;
};

}  // namespace iron
