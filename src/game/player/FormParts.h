#pragma once
// What the player's forms need of the packages: the touch joystick's vertical axis, the car and
// bike controllers, the bike camera, the minimap and the forms' rigid bodies. Each call reads
// like the rule it serves; a part the rule requires and the scene lacks is a missing reference,
// a rigid body the form does not have is simply skipped.

#include "platform/core/SceneObject.h"
#include "platform/packages/TouchJoystick.h"

namespace ironshift {

// The vertical-axis mode (Forward: along the object's own forward axis, the ground setting of
// the robot, helicopter and plane; WorldUp: up and down, a flying form after its climb) and the
// vertical speed of the joystick on `joystick`.
void setStickVertical(iron::SceneObject& joystick, iron::VerticalMode mode);
void setStickVerticalSpeed(iron::SceneObject& joystick, float speed);
// The stick of the joystick on `joystick`: x the horizontal axis, y the vertical one, in [-1, 1].
glm::vec2 stickAxes(const iron::SceneObject& joystick);
// The joystick on `joystick` moves `form` from now on: one stick serves whichever form is current,
// so a hidden form never walks or climbs behind the player's back.
void steerWithStick(iron::SceneObject& joystick, iron::SceneObject& form);

// The form's rigid body flags; a form without a rigid body is left alone.
void setGravity(iron::SceneObject& form, bool on);
void setKinematic(iron::SceneObject& form, bool on);

// The car or truck's driving: its controller's enabled flag, and letting the player drive it.
void setCarControllerEnabled(iron::SceneObject& car, bool enabled);
void letCarDrive(iron::SceneObject& car);
// The bike's controller on the bike, and the bike's own camera on the main camera.
void setBikeControllerEnabled(iron::SceneObject& bike, bool enabled);
void setBikeCameraEnabled(iron::SceneObject& camera, bool enabled);

// The minimap's map controller on `mapplayer` follows `form`.
void followOnMap(iron::SceneObject& mapplayer, iron::SceneObject& form);

}  // namespace ironshift
