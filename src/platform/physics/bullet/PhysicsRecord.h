#pragma once
// What the physics world keeps for one object's piece of physics: a rigid body (Body), a collider
// standing on its own (Collider: a static obstacle or a trigger) or a set of static boxes (BoxSet),
// with the Bullet objects it owns and the pose it last applied. Private to the engine layer.

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Handle.h"
#include "platform/physics/bullet/BulletConvert.h"

namespace iron::bullet {

// The key of an object in maps and contact pairs: slot index and generation.
inline std::uint64_t objectKey(const ObjectRef& object) {
    return (static_cast<std::uint64_t>(object.index()) << 32) | object.generation();
}

struct Record {
    enum class Kind { Body, Collider, BoxSet };
    Kind kind = Kind::Body;
    std::uint32_t serial = 0;
    ObjectRef object;
    ComponentHandle component;
    // Shapes first: members are destroyed in reverse, so the bodies go before the shapes they use.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btTransform> offsets;  // Collider, BoxSet: each body's place in the object's space
    glm::vec3 position{0.0f};          // the object's pose last applied or written
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int group = kStatic;
    bool trigger = false;
    std::vector<std::uint32_t> ignoring;  // records this one must not touch (both sides list it)

    // Body: what was last applied from the RigidBody's fields.
    float mass = 0.0f;
    float drag = -1.0f;
    float angularDrag = -1.0f;
    bool kinematic = false;
    bool gravity = true;
    bool freezeRotation = false;
    glm::vec3 gravityApplied{0.0f};
    glm::vec3 velocityBefore{0.0f};  // at the start of the step, for contact speeds

    btRigidBody* body() const { return bodies.empty() ? nullptr : bodies.front().get(); }
};

}  // namespace iron::bullet
