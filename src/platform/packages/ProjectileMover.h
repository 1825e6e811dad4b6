#pragma once
// Projectile movers: each physics step the projectile flies along its own forward axis at `Speed`
// (through its RigidBody's velocity when it has a dynamic one, otherwise by moving its transform),
// and after `LifeTime` seconds it removes itself. A launcher sets `Owner` (the shooter) and
// `Target` (its lock, possibly none) on each copy it spawns.
//
// StraightMover flies straight. HomingMover turns towards its `Target`'s body (see bodyCentre) by
// at most `TurnRate` degrees per second while the target exists and is active, and flies straight
// once it is gone.

#include "platform/core/ComponentKit.h"

namespace iron {

// Where a shot aims at `target`: the centre of its solid colliders, else the centre of the bounds
// of what it draws, else its pivot. A vehicle's pivot sits on the road under its wheels; a missile
// steering there dives into the street short of it.
glm::vec3 bodyCentre(const SceneObject& target);

// What both movers share; found on a projectile with getComponent<ProjectileMover>().
class ProjectileMover : public Component {
public:
    float Speed = 30.0f;    // m/s; 0 leaves the motion to the physics (a launch velocity, gravity)
    float LifeTime = 5.0f;  // s; 0 lives until it hits something
    ObjectRef Owner;
    ObjectRef Target;

    // The target it steers for now (null when there is none or it left play).
    ObjectRef liveTarget() const;

    void onStart();
    void onPhysicsStep();

protected:
    // Turns the projectile before it moves; straight movers do not.
    virtual void steer(float dt);
};

}  // namespace iron
