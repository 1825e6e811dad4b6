/*
 * Draws a world's frame in two passes and manages the systems that do it. drawFrame measures the
 * drawable and starts the registry's render phase, which the scene system forwards to its
 * renderer, then the overlay phase, where the ui system draws the widgets with the minimap picture
 * taken from that same renderer. RenderingScope ties these systems, and SdlInput when asked for,
 * to a C++ scope.
 */
#include "platform/app/run/RenderSystems.h"

#include "platform/core/World.h"
#include "platform/input/SdlInput.h"
#include "platform/render/gl/GlContext.h"
#include "platform/ui/GameFrame.h"

namespace iron {

void SceneRenderSystem::render(World& world, const Viewport& viewport) { renderer_.render(world, viewport); }

UiRenderSystem::UiRenderSystem(Log& log, UiRendererSettings settings) : ui_(log, std::move(settings)) {}

void UiRenderSystem::overlay(World& world, const Viewport& viewport) {
    // Looked up on each overlay rather than kept as a pointer, so the widgets are still drawn when
    // no scene system is registered.
    if (auto* scene = world.services().find<SceneRenderSystem>()) {
        // This frame's minimap: its city layer and the moving things; null until a MinimapView exists.
        ui_.setPicture(kMinimapSprite, scene->renderer().minimapPicture());
    }
    ui_.render(world, {viewport.width, viewport.height});
}

void installRendering(World& world, const std::filesystem::path& assetDir) {
    world.services().provide(std::make_shared<SceneRenderSystem>());
    UiRendererSettings settings;
    settings.spriteFolder = assetDir / "sprites";
    world.services().provide(std::make_shared<UiRenderSystem>(world.log(), std::move(settings)));
}

void removeRendering(World& world) {
    world.services().remove<UiRenderSystem>();
    world.services().remove<SceneRenderSystem>();
}

RenderingScope::RenderingScope(World& world, const std::filesystem::path& assetDir, bool playerInput) : world_(world) {
    installRendering(world, assetDir);
    if (playerInput) installInput(world);
}

RenderingScope::~RenderingScope() {
    world_.services().remove<SdlInput>();  // it closes its gamepads while SDL still runs them
    removeRendering(world_);
}

void drawFrame(World& world, GlContext& context) {
    const glm::ivec2 size = context.drawableSize();
    if (size.x <= 0 || size.y <= 0) return;
    // Both phases get this one viewport, so the widgets cover exactly the area the scene was drawn
    // into.
    const Viewport viewport{0, 0, size.x, size.y};
    world.services().runRender(world, viewport);
    world.services().runOverlay(world, viewport);
}

}  // namespace iron
