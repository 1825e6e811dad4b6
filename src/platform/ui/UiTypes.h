#pragma once
#include "platform/core/TypeRegistry.h"
namespace iron {
// Registers the on-screen widgets: Text, Button, HoldButton, Image, Slider, and their layout:
// RectTransform, Canvas, CompactPlacement, ScrollList.
void registerUiTypes(TypeRegistry& registry);
}  // namespace iron
