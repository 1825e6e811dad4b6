#pragma once
// Registers the analytics facade's and store-link helpers' statics, the ad facade, the scene ad
// components and the store-page buttons.

#include "platform/core/TypeRegistry.h"

namespace ironshift {

void registerServiceTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
