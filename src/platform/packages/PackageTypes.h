#pragma once
#include "platform/core/TypeRegistry.h"
namespace iron {
// Registers the packages: touch joystick, car and bike controllers, minimap, projectiles.
void registerPackageTypes(TypeRegistry& registry);
}  // namespace iron
