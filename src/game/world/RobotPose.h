#pragma once
// The robot's body language, read from the animation controller of the form it is part of (its
// parent): the legs and arms swing while the stick walks it, the jet flames burn and the legs
// trail while it flies, and the cannon arm comes up for a moment when it fires. Joints are found
// by name among its children: "HipL", "HipR", "ShoulderL", "ShoulderR" and "Flames".

#include "platform/core/ComponentKit.h"
#include "platform/render/Animator.h"

namespace ironshift {

class RobotPose : public iron::Component {
public:
    float stride = 35.0f;   // degrees a leg swings either way at full stick
    float cadence = 2.0f;   // steps per second at full stick
    float fireHold = 0.5f;  // seconds the cannon arm stays up after a shot

    void onStart();
    void onFrame();

    static void describe(iron::TypeBuilder<RobotPose>& t);

private:
    iron::Ref<iron::Animator> anim;
    iron::ObjectRef hipL, hipR, shoulderL, shoulderR, flames;
    float phase = 0.0f;
    float aiming = 0.0f;  // seconds of raised arm left
};

}  // namespace ironshift
