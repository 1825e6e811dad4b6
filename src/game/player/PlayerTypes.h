#pragma once
// Registers the player's components: the player controller, the follow camera and the five fly
// controllers, with their shared statics.

#include "platform/core/TypeRegistry.h"

namespace ironshift {

void registerPlayerTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
