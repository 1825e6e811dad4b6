#pragma once
// Something that watches every game frame of a run from outside the world: just before the frame
// (its input is queued and not yet read) and just after it. Recording and replaying are the two.

namespace iron {

class World;

class FrameTap {
public:
    virtual ~FrameTap() = default;
    // Before game frame `frame` (counted from 1) runs.
    virtual void beforeFrame(World& world, int frame) = 0;
    // After it ran.
    virtual void afterFrame(World& world, int frame) = 0;
    // True when the run should end now (a replay that has played out or found a difference).
    virtual bool wantsStop() const { return false; }
};

}  // namespace iron
