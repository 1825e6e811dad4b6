/*
 * Reaches the package components that sit on the scene objects of the player's forms, so callers
 * pass objects and never handle component types. Each call looks its component up again and keeps
 * nothing between calls. Only the two rigid body calls test the result first; the others use it at
 * once, so their object must carry the component.
 */
#include "game/player/FormParts.h"

#include "platform/packages/BikeCamera.h"
#include "platform/packages/BikeController.h"
#include "platform/packages/CarController.h"
#include "platform/packages/MapController.h"
#include "platform/physics/RigidBody.h"

namespace ironshift {

void setStickVertical(iron::SceneObject& joystick, iron::VerticalMode mode) {
    joystick.getComponent<iron::TouchJoystick>()->verticalMode = mode;
}

void setStickVerticalSpeed(iron::SceneObject& joystick, float speed) {
    joystick.getComponent<iron::TouchJoystick>()->setVerticalSpeed(speed);
}

glm::vec2 stickAxes(const iron::SceneObject& joystick) { return joystick.getComponent<iron::TouchJoystick>()->axes(); }

void steerWithStick(iron::SceneObject& joystick, iron::SceneObject& form) {
    // The joystick holds one controlled object, so this assignment also releases the form it moved
    // before.
    joystick.getComponent<iron::TouchJoystick>()->controlled = form.ref();
}

void setGravity(iron::SceneObject& form, bool on) {
    // The body is tested because a form may have none; the call then changes nothing.
    if (const iron::Ref<iron::RigidBody> body = form.getComponent<iron::RigidBody>()) body->setUseGravity(on);
}

void setKinematic(iron::SceneObject& form, bool on) {
    if (const iron::Ref<iron::RigidBody> body = form.getComponent<iron::RigidBody>()) body->setKinematic(on);
}

void setCarControllerEnabled(iron::SceneObject& car, bool enabled) {
    car.getComponent<iron::CarController>()->setEnabled(enabled);
}

// This is separate from the enabled flag: setCarControllerEnabled does not touch it, and nothing
// here takes control away again.
void letCarDrive(iron::SceneObject& car) { car.getComponent<iron::CarController>()->setCanControl(true); }

void setBikeControllerEnabled(iron::SceneObject& bike, bool enabled) {
    bike.getComponent<iron::BikeController>()->setEnabled(enabled);
}

void setBikeCameraEnabled(iron::SceneObject& camera, bool enabled) {
    camera.getComponent<iron::BikeCamera>()->setEnabled(enabled);
}

void followOnMap(iron::SceneObject& mapplayer, iron::SceneObject& form) {
    mapplayer.getComponent<iron::MapController>()->setFollowed(form.ref());
}

}  // namespace ironshift
