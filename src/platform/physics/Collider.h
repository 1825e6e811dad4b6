#pragma once
// Colliders give an object a shape in the physics world. On an object with a RigidBody the solid
// colliders make up the body's shape; on a child (or deeper) of such an object they ride with the
// body, never touching it, and report their own contacts; on an object with no RigidBody on it or
// above it each collider is a static obstacle that follows its transform when game code moves it.
// A trigger collider pushes nothing: it only reports trigger contacts (onTrigger) with what
// enters it.
//
// Sizes are in the object's local units and scaled by its transform's scale when the shape is
// built (on enable). After changing a size at run time, call refresh().

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"

namespace iron {

// A Bullet-free description of one collider's shape, in the object's space with its scale applied.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};  // Box
    float radius = 0.5f;          // Sphere, Capsule
    float height = 2.0f;          // Capsule: end to end, caps included
    int axis = 1;                 // Capsule: 0 x, 1 y, 2 z
};

// What all colliders share.
class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // offset from the object's origin, local units

    // The shape with the object's scale applied.
    virtual ShapeDesc shape(const glm::vec3& scale) const = 0;
    // Rebuilds the shape after a size or flag was changed at run time.
    void refresh();
    // In the physics world now (enabled, on an active object).
    bool inWorld() const { return live_; }

    void onEnable();
    void onDisable();
    void onDestroy();

private:
    bool live_ = false;
};

}  // namespace iron
