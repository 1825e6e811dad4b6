/*
 * Adds the physics components to a type registry; a new concrete collider needs its own line here,
 * while the abstract Collider base is not registered.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/StaticBoxSet.h"

namespace iron {

void registerPhysicsTypes(TypeRegistry& registry) {
    registry.add<RigidBody>();
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<CapsuleCollider>();
    registry.add<StaticBoxSet>();
}

}  // namespace iron
