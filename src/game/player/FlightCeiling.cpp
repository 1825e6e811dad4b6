/*
 * Caps the height of the player's current form once the frame's movement is done. The form is
 * looked up afresh each time, so a change of form needs no notice here, and without a player or
 * form nothing happens.
 */
#include "game/player/FlightCeiling.h"

#include "game/player/RoboTransformControler_KR38.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"

namespace ironshift {

void FlightCeiling::onLateFrame() {
    const iron::ObjectRef controls = world().findWithTag("controls");
    if (!controls) return;
    const iron::Ref<RoboTransformControler_KR38> player = controls->getComponent<RoboTransformControler_KR38>();
    if (!player) return;
    iron::SceneObject* form = player->getcurrent_objplayer().get();
    if (form == nullptr) return;
    iron::Transform& t = form->transform();
    glm::vec3 at = t.position();
    if (at.y <= height) return;
    at.y = height;
    t.setPosition(at);
    // Nothing carries it on up through the roof either.
    if (const iron::Ref<iron::RigidBody> body = form->getComponent<iron::RigidBody>()) {
        glm::vec3 v = body->velocity();
        // Falling and sideways speed are kept: (3, 5, 2) becomes (3, 0, 2), while (3, -5, 2)
        // stays.
        if (v.y > 0.0f) body->setVelocity({v.x, 0.0f, v.z});
    }
}

void FlightCeiling::describe(iron::TypeBuilder<FlightCeiling>& t) { t.name("FlightCeiling").field("height", &FlightCeiling::height); }

}  // namespace ironshift
