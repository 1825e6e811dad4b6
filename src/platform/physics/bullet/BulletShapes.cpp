#include "platform/physics/bullet/BulletShapes.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/physics/bullet/BulletConvert.h"

namespace iron::bullet {

namespace {
// Bullet misbehaves on zero-sized shapes (division by zero in inertia and GJK); a millimetre is
// below anything the game can see.
constexpr float kMinExtent = 0.001f;
}  // namespace

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& desc) {
    switch (desc.kind) {
        case ShapeDesc::Kind::Box: {
            const glm::vec3 half = glm::max(glm::abs(desc.halfExtents), glm::vec3(kMinExtent));
            return std::make_unique<btBoxShape>(toBt(half));
        }
        case ShapeDesc::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(std::abs(desc.radius), kMinExtent));
        case ShapeDesc::Kind::Capsule: {
            const float radius = std::max(std::abs(desc.radius), kMinExtent);
            // Our height runs end to end; Bullet's counts the cylinder between the caps only.
            const float cylinder = std::max(std::abs(desc.height) - 2.0f * radius, 0.0f);
            if (desc.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (desc.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
    }
    return std::make_unique<btSphereShape>(kMinExtent);
}

}  // namespace iron::bullet
