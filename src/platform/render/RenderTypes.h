#pragma once
#include "platform/core/TypeRegistry.h"
namespace iron {
// Registers Camera and Animator.
void registerRenderTypes(TypeRegistry& registry);
}  // namespace iron
