#pragma once
// Conversions between our GLM values and Bullet's. Private to the engine layer: only .cpp files
// of src/platform include this (game code never sees Bullet).

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace iron::bullet {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

// Collision groups. Bullet pairs two objects only when each one's group is in the other's mask.
// Static scenery meets moving bodies only; kinematic bodies meet dynamic bodies and triggers (not
// scenery, not each other); a trigger on its own (a zone) meets whatever moves; a trigger that
// rides on a rigid body meets everything, scenery included; a solid collider on a child of a
// rigid body (a robot's hand) rides with it and meets all but kinematic bodies and other riders.
enum Group : int {
    kDynamic = 1,
    kStatic = 2,
    kKinematic = 4,
    kSensor = 8,       // trigger collider on an object without a rigid body above it
    kBodySensor = 16,  // trigger collider on an object with a rigid body, or below one
    kRider = 32,       // solid collider below a rigid body, on an object without one
};
inline constexpr int kAllGroups = kDynamic | kStatic | kKinematic | kSensor | kBodySensor | kRider;

inline int maskFor(int group) {
    switch (group) {
        case kDynamic:
            return kAllGroups;
        case kStatic:
            return kDynamic | kBodySensor | kRider;
        case kKinematic:
            return kDynamic | kSensor | kBodySensor;
        case kSensor:
            return kDynamic | kKinematic | kBodySensor | kRider;
        case kRider:
            return kDynamic | kStatic | kSensor | kBodySensor;
        default:
            return kAllGroups;
    }
}

// Groups whose objects move with their object every step (Bullet treats them as kinematic).
inline bool rides(int group) { return group == kBodySensor || group == kRider; }

}  // namespace iron::bullet
