#pragma once
// Registers every component type of the game and its shared static variables.

#include "platform/core/TypeRegistry.h"

namespace ironshift {

void registerGameTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
