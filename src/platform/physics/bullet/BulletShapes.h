#pragma once
// Builds Bullet shapes from our collider descriptions. Private to the engine layer.

#include <memory>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "platform/physics/Collider.h"

namespace iron::bullet {

// A shape centred on its own origin (the description's centre is left to the caller).
std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& desc);

}  // namespace iron::bullet
