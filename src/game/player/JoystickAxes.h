#pragma once
// Reading the touch joystick package's stick. The player controller only needs the axis pair, so
// it reads the joystick by its registry name and fields rather than tying itself to the package's
// C++ type.

#include <glm/glm.hpp>

#include "platform/core/SceneObject.h"

namespace ironshift {

// The registry name of the joystick component and the names of its axis fields.
inline constexpr const char* kJoystickType = "TouchJoystick";
inline constexpr const char* kJoystickHorizontal = "horizontal";
inline constexpr const char* kJoystickVertical = "vertical";

// The stick of the joystick on `object`: x the horizontal axis, y the vertical one, each in
// [-1, 1]. Throws MissingReference when the object carries no joystick.
glm::vec2 joystickAxes(const iron::SceneObject& object);

}  // namespace ironshift
