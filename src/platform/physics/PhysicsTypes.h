#pragma once
#include "platform/core/TypeRegistry.h"
namespace iron {
// Registers the rigid body and colliders.
void registerPhysicsTypes(TypeRegistry& registry);
}  // namespace iron
