#include "game/world/StayWithPlayer.h"

#include "game/player/RoboTransformControler_KR38.h"
#include "platform/core/World.h"

namespace ironshift {

void StayWithPlayer::onLateFrame() {
    const iron::ObjectRef controls = world().findWithTag("controls");
    const iron::ObjectRef form = controls->getComponent<RoboTransformControler_KR38>()->getcurrent_objplayer();
    // Before the level has set up its player there is no current form yet: stay where placed.
    if (const iron::SceneObject* f = form.get()) transform().setPosition(f->transform().position());
}

void StayWithPlayer::describe(iron::TypeBuilder<StayWithPlayer>& t) { t.name("StayWithPlayer"); }

}  // namespace ironshift
