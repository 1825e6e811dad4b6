#pragma once
// Registers what the game adds for recorded runs.

#include "platform/core/TypeRegistry.h"

namespace ironshift {

void registerReplayTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
