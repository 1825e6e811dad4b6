#pragma once
// Registers the physics components: RigidBody, BoxCollider, SphereCollider, CapsuleCollider and
// StaticBoxSet. The physics world itself (PhysicsWorld.h) is one of the engine's systems.

#include "platform/core/TypeRegistry.h"

namespace iron {

void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace iron
