#pragma once
// What the widgets and the frame's 3D view share: the minimap's top-down view is handed to the
// widget renderer each frame under one sprite name, and every widget showing that sprite shows it.

namespace iron {

// The sprite name under which widgets show the minimap's view.
inline constexpr const char* kMinimapSprite = "minimap";

}  // namespace iron
