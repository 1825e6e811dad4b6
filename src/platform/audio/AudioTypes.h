#pragma once
#include "platform/core/TypeRegistry.h"
namespace iron {
// Registers AudioSource.
void registerAudioTypes(TypeRegistry& registry);
}  // namespace iron
