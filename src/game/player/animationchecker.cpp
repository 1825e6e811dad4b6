/*
 * Each frame turns the setting speed into 1, -1 or 0 and writes it to the Animator stored by
 * onStart. The setting is read anew every time, so a change takes effect on the next frame.
 */
#include "game/player/animationchecker.h"
#include "platform/core/World.h"

namespace ironshift {

void animationchecker::onStart() { anim = getComponent<iron::Animator>(); }

void animationchecker::onFrame() { anim->setFloat("runspeed", runspeedFor(speed)); }

float animationchecker::runspeedFor(int speed) {
    switch (speed) {
        case 1:
            return 1.0f;
        case 2:
            return -1.0f;
        default:
            return 0.0f;
    }
}

void animationchecker::describe(iron::TypeBuilder<animationchecker>& t) {
    t.name("animationchecker").field("speed", &animationchecker::speed).state("anim", &animationchecker::anim);
}

}  // namespace ironshift
