#pragma once
// Registers the combat components: rockets and wrecks, the launchers and weapon sets, hit points,
// the player's health, mission-fail zones and the enemy soldiers.

#include "platform/core/TypeRegistry.h"

namespace ironshift {

void registerCombatTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
