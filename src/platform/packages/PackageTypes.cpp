/*
 * Adds the package components to the type registry, one call for each type. ProjectileMover has no
 * entry of its own: StraightMover and HomingMover each list its fields in their describe(), so a
 * new shared field must be added to both.
 */
#include "platform/packages/PackageTypes.h"

#include "platform/packages/BikeCamera.h"
#include "platform/packages/BikeController.h"
#include "platform/packages/CarController.h"
#include "platform/packages/HomingMover.h"
#include "platform/packages/MapController.h"
#include "platform/packages/ProjectileDamage.h"
#include "platform/packages/ProjectileMover.h"
#include "platform/packages/StraightMover.h"
#include "platform/packages/TouchJoystick.h"

namespace iron {

void registerPackageTypes(TypeRegistry& registry) {
    registry.add<TouchJoystick>();
    registry.add<CarController>();
    registry.add<BikeController>();
    registry.add<BikeCamera>();
    registry.add<MapController>();
    registry.add<StraightMover>();
    registry.add<HomingMover>();
    registry.add<ProjectileDamage>();
}

}  // namespace iron
