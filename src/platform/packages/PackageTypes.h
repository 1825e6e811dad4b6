#pragma once
// Registers the packages: TouchJoystick, CarController, BikeController, BikeCamera,
// MapController, StraightMover, HomingMover and ProjectileDamage.

#include "platform/core/TypeRegistry.h"

namespace iron {

void registerPackageTypes(TypeRegistry& registry);

}  // namespace iron
