#pragma once
#include "platform/core/TypeRegistry.h"
namespace iron {
// Registers KeyBinding.
void registerInputTypes(TypeRegistry& registry);
}  // namespace iron
