#pragma once
// Registers every component type of the game and its shared static variables, and hands the
// engine's remapping the game's controls and its house ads the game's campaigns.

#include "platform/core/TypeRegistry.h"

namespace ironshift {

void registerGameTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
