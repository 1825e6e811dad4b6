#include "platform/ui/GameFrame.h"

#include "platform/render/gl/Renderer.h"
#include "platform/ui/UiRenderer.h"

namespace iron {

void drawGameFrame(World& world, Renderer& renderer, UiRenderer& ui, glm::ivec2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0) return;  // a minimised window
    renderer.render(world, {0, 0, pixels.x, pixels.y});
    // The view is drawn anew each frame into the same texture; 0 until a MinimapView exists.
    ui.setTexture(kMinimapSprite, renderer.minimapTexture(), renderer.minimapSize(), /*bottomRowFirst=*/true);
    ui.render(world, pixels);
}

}  // namespace iron
