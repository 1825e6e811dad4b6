#include "game/world/SoldierPose.h"
#include "platform/core/World.h"

#include <algorithm>

namespace ironshift {

void SoldierPose::onStart() { anim = transform().parent()->getComponent<iron::Animator>(); }

void SoldierPose::onFrame() {
    iron::Animator* a = anim.get();
    if (a != nullptr && a->getTrigger("Dead")) {
        a->resetTrigger("Dead");
        falling = true;
    }
    if (!falling || fallen >= 1.0f) return;
    fallen = fallSeconds > 0.0f ? std::min(1.0f, fallen + time().deltaTime / fallSeconds) : 1.0f;
    // The feet are the pivot: the body tips back onto the ground behind it.
    transform().setLocalEulerAngles({-90.0f * fallen, 0.0f, 0.0f});
}

void SoldierPose::describe(iron::TypeBuilder<SoldierPose>& t) {
    t.name("SoldierPose").field("fallSeconds", &SoldierPose::fallSeconds).state("fallen", &SoldierPose::fallen);
}

}  // namespace ironshift
