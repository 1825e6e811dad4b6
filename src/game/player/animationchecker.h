#pragma once
// Drives the float "runspeed" of its own object's animation controller from a fixed setting:
// speed 1 runs forward, 2 backward, anything else stands.

#include "platform/core/ComponentKit.h"
#include "platform/render/Animator.h"

namespace ironshift {

class animationchecker : public iron::Component {
public:
    int speed = 0;  // 1 forward, 2 backward, other values stand still

    // Takes the animation controller of its own object.
    void onStart();
    // Writes "runspeed" for the setting.
    void onFrame();

    // The "runspeed" value of a setting.
    static float runspeedFor(int speed);

    static void describe(iron::TypeBuilder<animationchecker>& t);

private:
    iron::Ref<iron::Animator> anim;
};

}  // namespace ironshift
