#pragma once
// Registers the menu screens: the launch splash, the main menu and its companions, the mode and
// level selection and the two mission lists, with their shared statics.

#include "platform/core/TypeRegistry.h"

namespace ironshift {

void registerMenuTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
