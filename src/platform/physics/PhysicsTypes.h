#pragma once
// Registers the physics components: RigidBody, BoxCollider, SphereCollider, CapsuleCollider and
// StaticBoxSet. The physics world itself (PhysicsWorld.h) is installed by the first of them.

#include "platform/core/TypeRegistry.h"

namespace iron {

void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace iron
