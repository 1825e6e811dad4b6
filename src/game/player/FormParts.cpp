#include "game/player/FormParts.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace ironshift {

namespace {

// The packages' components by their registry names, and the fields used here. Reaching them by
// name keeps the player's rules free of the packages' C++ types.
constexpr const char* kJoystick = "TouchJoystick";
constexpr const char* kRigidBody = "RigidBody";
constexpr const char* kCarController = "CarController";
constexpr const char* kBikeController = "BikeController";
constexpr const char* kBikeCamera = "BikeCamera";
constexpr const char* kMapController = "MapController";

// The joystick's vertical axis: the space it translates in (0 the object's own, 1 the world's)
// and the axis (0 x, 1 y, 2 z).
constexpr int kSelf = 0;
constexpr int kWorld = 1;
constexpr int kAxisY = 1;
constexpr int kAxisZ = 2;

iron::Component* find(const iron::SceneObject& object, const char* type) { return object.findComponent(type).get(); }

iron::Component& require(const iron::SceneObject& object, const char* type) {
    iron::Component* c = find(object, type);
    if (c == nullptr) throw iron::MissingReference("\"" + object.name() + "\" has no " + type);
    return *c;
}

void set(iron::Component& c, const char* field, const iron::FieldValue& value) {
    const iron::FieldInfo* info = c.type().findField(field);
    if (info == nullptr || !info->set || !info->set(c, value)) {
        throw iron::MissingReference(c.type().name + " has no settable field " + field);
    }
}

}  // namespace

void setStickVertical(iron::SceneObject& joystick, StickVertical mode) {
    iron::Component& stick = require(joystick, kJoystick);
    const bool forward = mode == StickVertical::Forward;
    set(stick, "verticalSpace", forward ? kSelf : kWorld);
    set(stick, "verticalAxis", forward ? kAxisZ : kAxisY);
}

void setStickVerticalSpeed(iron::SceneObject& joystick, float speed) {
    set(require(joystick, kJoystick), "verticalSpeed", speed);
}

void setGravity(iron::SceneObject& form, bool on) {
    if (iron::Component* body = find(form, kRigidBody)) set(*body, "useGravity", on);
}

void setKinematic(iron::SceneObject& form, bool on) {
    if (iron::Component* body = find(form, kRigidBody)) set(*body, "isKinematic", on);
}

void setCarControllerEnabled(iron::SceneObject& car, bool enabled) { require(car, kCarController).setEnabled(enabled); }

void letCarDrive(iron::SceneObject& car) { set(require(car, kCarController), "canControl", true); }

void setBikeControllerEnabled(iron::SceneObject& bike, bool enabled) { require(bike, kBikeController).setEnabled(enabled); }

void setBikeCameraEnabled(iron::SceneObject& camera, bool enabled) { require(camera, kBikeCamera).setEnabled(enabled); }

void followOnMap(iron::SceneObject& mapplayer, iron::SceneObject& form) {
    set(require(mapplayer, kMapController), "player", form.ref());
}

}  // namespace ironshift
