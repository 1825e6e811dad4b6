#pragma once
// A soldier's death as players see it: when its animation controller (on its parent) gets the
// "Dead" trigger, the soldier's body tips over backwards and lies on the ground until the soldier
// is removed.

#include "platform/core/ComponentKit.h"
#include "platform/render/Animator.h"

namespace ironshift {

class SoldierPose : public iron::Component {
public:
    float fallSeconds = 0.4f;  // from standing to lying

    void onStart();
    void onFrame();

    static void describe(iron::TypeBuilder<SoldierPose>& t);

private:
    iron::Ref<iron::Animator> anim;
    bool falling = false;
    float fallen = 0.0f;  // 0 standing, 1 lying
};

}  // namespace ironshift
