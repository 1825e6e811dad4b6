#pragma once
// One frame of the game on screen: the 3D world through its main camera, then the widgets, the
// overlay and the newest notice on top, with the minimap's top-down view shown in every widget
// whose sprite is "minimap". The window loop, screenshots and tests draw a frame this way.

#include <glm/glm.hpp>

namespace iron {

class Renderer;
class UiRenderer;
class World;

// The sprite name under which widgets show the minimap's view.
inline constexpr const char* kMinimapSprite = "minimap";

// Draws into the bound framebuffer of `pixels` size (the drawable, from GlContext).
void drawGameFrame(World& world, Renderer& renderer, UiRenderer& ui, glm::ivec2 pixels);

}  // namespace iron
