/*
 * Finds the joystick component by its registry name and reads its two axis fields through the
 * type's field table. A missing component, a missing field and a field that is no number each
 * throw MissingReference with their own message.
 */
#include "game/player/JoystickAxes.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace ironshift {

namespace {

// Accepts a float or an int field, so an int 1 reads as 1.0.
float axis(const iron::Component& joystick, const char* field) {
    const iron::FieldInfo* info = joystick.type().findField(field);
    if (info == nullptr) throw iron::MissingReference(std::string(kJoystickType) + " has no field " + field);
    const iron::FieldValue value = info->get(joystick);
    if (const float* f = value.as<float>()) return *f;
    if (const int* i = value.as<int>()) return static_cast<float>(*i);
    throw iron::MissingReference(std::string(kJoystickType) + "." + field + " is not a number");
}

}  // namespace

glm::vec2 joystickAxes(const iron::SceneObject& object) {
    iron::Component* joystick = object.findComponent(kJoystickType).get();
    if (joystick == nullptr) throw iron::MissingReference("\"" + object.name() + "\" has no " + kJoystickType);
    return {axis(*joystick, kJoystickHorizontal), axis(*joystick, kJoystickVertical)};
}

}  // namespace ironshift
