#pragma once
// Registers the level flow's components: the dialogs, the level timer, the start components and the
// pop-up, with their shared statics.

#include "platform/core/TypeRegistry.h"

namespace ironshift {

void registerLevelTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
