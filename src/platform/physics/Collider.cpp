/*
 * Tells the physics world when an object's colliders change and describes each shape in scaled
 * units. Enabling, disabling, refreshing and destroying all end in the same objectChanged notice
 * for the whole object, with `live_` saying whether this collider takes part.
 */
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace iron {

void Collider::refresh() {
    // A disabled collider needs no notice, because onEnable sends one anyway.
    if (live_) PhysicsWorld::of(world()).objectChanged(objectRef());
}

void Collider::onEnable() {
    live_ = true;
    PhysicsWorld::of(world()).objectChanged(objectRef());
}

void Collider::onDisable() {
    // Cleared before the notice, so that inWorld() already answers false while the change is
    // handled.
    live_ = false;
    if (PhysicsWorld* p = PhysicsWorld::find(world())) p->objectChanged(objectRef());
}

void Collider::onDestroy() {
    if (PhysicsWorld* p = PhysicsWorld::find(world())) p->objectChanged(objectRef());
}

ShapeDesc BoxCollider::shape(const glm::vec3& scale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.center = center * scale;
    // A mirrored scale must not give negative extents, though it does move the centre to the other
    // side: size 2 at scale -3 gives a half extent of 3, and a centre at 1 goes to -3.
    d.halfExtents = glm::abs(size * scale) * 0.5f;
    return d;
}

ShapeDesc SphereCollider::shape(const glm::vec3& scale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.center = center * scale;
    const glm::vec3 s = glm::abs(scale);
    // A sphere cannot stretch, so the largest scale counts: radius 0.5 at scale (1, 2, 3) becomes
    // 1.5.
    d.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
    return d;
}

ShapeDesc CapsuleCollider::shape(const glm::vec3& scale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = center * scale;
    // Keeps the axis a valid index into the scale read below.
    d.axis = std::clamp(direction, 0, 2);
    const glm::vec3 s = glm::abs(scale);
    const float along = s[d.axis];
    // The modulo picks the two other axes: for axis 1 these are 2 and 0.
    const float across = std::max(s[(d.axis + 1) % 3], s[(d.axis + 2) % 3]);
    d.radius = std::abs(radius) * across;
    // The height includes both caps, so it cannot be less than the diameter. Radius 0.5 and height
    // 2 along y at scale (3, 1, 1) give radius 1.5 and height 3, in effect a sphere.
    d.height = std::max(std::abs(height) * along, 2.0f * d.radius);
    return d;
}

// The members inherited from Collider are listed again for each shape, so a new shared field must
// be added to all three lists.
void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.name("BoxCollider")
        .field("isTrigger", &BoxCollider::isTrigger)
        .field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size)
        .computed("inWorld", [](const BoxCollider& c) { return c.inWorld(); })
        .method("refresh", &BoxCollider::refresh);
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.name("SphereCollider")
        .field("isTrigger", &SphereCollider::isTrigger)
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius)
        .computed("inWorld", [](const SphereCollider& c) { return c.inWorld(); })
        .method("refresh", &SphereCollider::refresh);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.name("CapsuleCollider")
        .field("isTrigger", &CapsuleCollider::isTrigger)
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction)
        .computed("inWorld", [](const CapsuleCollider& c) { return c.inWorld(); })
        .method("refresh", &CapsuleCollider::refresh);
}

}  // namespace iron
