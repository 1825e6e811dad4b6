#pragma once
// The level's world: traffic that drives round the roads and spawners that place templates.

#include "platform/core/TypeRegistry.h"

namespace ironshift {

void registerWorldTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
