#pragma once
// Registers every component type of the engine layer.

#include "platform/core/TypeRegistry.h"

namespace iron {

void registerPlatformTypes(TypeRegistry& registry);

}  // namespace iron
