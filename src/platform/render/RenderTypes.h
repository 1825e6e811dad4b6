#pragma once
#include "platform/core/TypeRegistry.h"
namespace iron {
// Registers Camera, Animator, the mesh renderers, light, fog, sky gradients, the minimap view
// and the effects.
void registerRenderTypes(TypeRegistry& registry);
}  // namespace iron
