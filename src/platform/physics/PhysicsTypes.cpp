#include "platform/physics/PhysicsTypes.h"
namespace iron {
void registerPhysicsTypes(TypeRegistry& registry) { (void)registry; }
}  // namespace iron
