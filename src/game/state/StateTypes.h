#pragma once
// Registers the shared game state that has no component of its own (GlobalScripts).

#include "platform/core/TypeRegistry.h"

namespace ironshift {

void registerStateTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
