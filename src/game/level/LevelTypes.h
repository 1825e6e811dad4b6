#pragma once
// Registers the level flow's components: the dialogs, the level timer and the mission start, with
// their shared statics.

#include "platform/core/TypeRegistry.h"

namespace ironshift {

void registerLevelTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
