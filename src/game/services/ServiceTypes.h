#pragma once
// Registers the shared statics of the analytics facade and the store-link helpers.

#include "platform/core/TypeRegistry.h"

namespace ironshift {

void registerServiceTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
