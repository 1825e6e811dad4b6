#pragma once
// The renderer and the widget renderer as members of the world's engine registry, so a rendered
// run draws through the registry's phases: render draws the world (sky, meshes, effects, the
// minimap's view), overlay draws the widgets, the overlay pass and the notices on top. Both need
// a current OpenGL context for their whole life.

#include <filesystem>
#include <memory>

#include "platform/core/EngineRegistry.h"
#include "platform/render/gl/Renderer.h"
#include "platform/ui/UiRenderer.h"

namespace iron {

class GlContext;

class SceneRenderSystem : public System {
public:
    void render(World& world, const Viewport& viewport) override;
    Renderer& renderer() { return renderer_; }

private:
    Renderer renderer_;
};

class UiRenderSystem : public System {
public:
    UiRenderSystem(Log& log, UiRendererSettings settings);
    // Hands the minimap's latest view to the widgets (kMinimapSprite), then draws them.
    void overlay(World& world, const Viewport& viewport) override;
    UiRenderer& ui() { return ui_; }

private:
    UiRenderer ui_;
};

// Puts both into the world's registry (the scene first, so the widgets draw over it).
void installRendering(World& world, const std::filesystem::path& assetDir);
// Takes both out again; before the context they draw with goes.
void removeRendering(World& world);

// Rendering, and with `playerInput` the keyboard, mouse and gamepads, installed for as long as it
// lives (declare it after the context and SDL's gamepad part): the render systems and SdlInput
// are taken out again before those go. Scenarios render without player input: their input
// commands alone drive the game.
class RenderingScope {
public:
    RenderingScope(World& world, const std::filesystem::path& assetDir, bool playerInput);
    ~RenderingScope();
    RenderingScope(const RenderingScope&) = delete;
    RenderingScope& operator=(const RenderingScope&) = delete;

private:
    World& world_;
};

// Draws one frame into the context's drawable through the registry's render and overlay phases
// (nothing when the drawable is empty, as a minimised window's is).
void drawFrame(World& world, GlContext& context);

}  // namespace iron
