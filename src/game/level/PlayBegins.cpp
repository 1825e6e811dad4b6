/*
 * Finds the player controller through its tagged object and switches its stick on; a missing
 * object, controller or stick makes the call do nothing.
 */
#include "game/level/PlayBegins.h"

#include "game/player/RoboTransformControler_KR38.h"
#include "platform/core/World.h"

namespace ironshift {

void showPlayerStick(iron::World& world) {
    const iron::SceneObject* controls = world.findWithTag("controls").get();
    if (controls == nullptr) return;
    const iron::Ref<RoboTransformControler_KR38> player = controls->getComponent<RoboTransformControler_KR38>();
    if (!player) return;
    if (iron::SceneObject* stick = player->p_joystick.get()) stick->setActive(true);
}

}  // namespace ironshift
