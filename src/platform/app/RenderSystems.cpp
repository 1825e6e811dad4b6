/*
 * Connects the scene renderer and the UI renderer to the world's engine as two separate systems.
 * They meet in the overlay step, where the UI looks up the scene system and borrows its minimap
 * texture.
 */
#include "platform/app/RenderSystems.h"

#include "platform/core/World.h"
#include "platform/ui/GameFrame.h"

namespace iron {

void SceneRenderSystem::render(World& world, const Viewport& viewport) { renderer_.render(world, viewport); }

UiRenderSystem::UiRenderSystem(Log& log, UiRendererSettings settings) : ui_(log, std::move(settings)) {}

void UiRenderSystem::overlay(World& world, const Viewport& viewport) {
    // Looked up on each call rather than stored, so the UI is still drawn when no scene system is
    // installed.
    if (auto* scene = world.engine().find<SceneRenderSystem>()) {
        // Drawn anew each frame into the same texture; 0 until a MinimapView exists.
        ui_.setTexture(kMinimapSprite, scene->renderer().minimapTexture(), scene->renderer().minimapSize(), /*bottomRowFirst=*/true);
    }
    ui_.render(world, {viewport.width, viewport.height});
}

void installRendering(World& world, const std::filesystem::path& assetDir) {
    world.engine().provide(std::make_shared<SceneRenderSystem>());
    UiRendererSettings settings;
    settings.spriteFolder = assetDir / "sprites";
    world.engine().provide(std::make_shared<UiRenderSystem>(world.log(), std::move(settings)));
}

}  // namespace iron
