#include "platform/ui/GameFrame.h"

#include "platform/render/gl/Renderer.h"
#include "platform/ui/UiRenderer.h"

namespace iron {

void drawGameFrame(World& world, Renderer& renderer, UiRenderer& ui, glm::ivec2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0) return;  // a minimised window
    renderer.render(world, {0, 0, pixels.x, pixels.y});
    // This frame's minimap: its city layer and the moving things; null until a MinimapView exists.
    ui.setPicture(kMinimapSprite, renderer.minimapPicture());
    ui.render(world, pixels);
}

}  // namespace iron
