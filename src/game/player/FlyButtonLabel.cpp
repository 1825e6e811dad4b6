/*
 * Picks the button's text from the current form's gravity flag. It polls each frame, so the label
 * follows a change of form or of gravity without an event.
 */
#include "game/player/FlyButtonLabel.h"

#include "game/player/RoboTransformControler_KR38.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Text.h"

namespace ironshift {

void FlyButtonLabel::onFrame() {
    const iron::Ref<iron::Text> label = getComponent<iron::Text>();
    const iron::ObjectRef controls = world().findWithTag("controls");
    const iron::SceneObject* c = controls.get();
    if (!label || c == nullptr) return;
    const iron::Ref<RoboTransformControler_KR38> player = c->getComponent<RoboTransformControler_KR38>();
    const iron::SceneObject* form = player ? player->getcurrent_objplayer().get() : nullptr;
    // With no current form the label keeps its last text.
    if (form == nullptr) return;
    const iron::Ref<iron::RigidBody> body = form->getComponent<iron::RigidBody>();
    // A form without a rigid body gets the ground text, as does one with gravity on.
    label->text = body && !body->useGravity ? airborneText : groundText;
}

void FlyButtonLabel::describe(iron::TypeBuilder<FlyButtonLabel>& t) {
    t.name("FlyButtonLabel").field("groundText", &FlyButtonLabel::groundText).field("airborneText", &FlyButtonLabel::airborneText);
}

}  // namespace ironshift
