#pragma once
// A projectile mover (ProjectileMover) that turns towards its `Target`'s body (see bodyCentre) by
// at most `TurnRate` degrees per second while the target exists and is active, and flies straight
// once it is gone.

#include "platform/packages/ProjectileMover.h"

namespace iron {

class HomingMover : public ProjectileMover {
public:
    float TurnRate = 120.0f;  // degrees per second

    static void describe(TypeBuilder<HomingMover>& t);

protected:
    void steer(float dt) override;
};

}  // namespace iron
