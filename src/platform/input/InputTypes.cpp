/*
 * Adds KeyBinding to the type registry the caller passes in.
 */
#include "platform/input/InputTypes.h"

#include "platform/input/KeyBinding.h"

namespace iron {

void registerInputTypes(TypeRegistry& registry) { registry.add<KeyBinding>(); }

}  // namespace iron
