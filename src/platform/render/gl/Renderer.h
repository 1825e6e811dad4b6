#pragma once
// Draws the world through its main camera into the current GL context: the sky gradient, every
// mesh renderer and box set batched by shape (one instanced draw per shape and pass), lit by the
// sun with a shadow map and faded by fog, then the effects' billboards. It also renders the
// minimap's top-down view into a texture the minimap widget shows.
//
// Each pass draws only what it can see: the camera's pass what touches the view frustum, the
// shadow pass the casters inside the light's box, the minimap what lies in its square. The
// minimap's fixed scenery (box sets, scenery meshes) is drawn once into a city layer; each frame
// only a lookup of it and the moving things are drawn. Likewise the fixed casters' shadows are
// kept while the light's box holds still (it moves in steps); each frame draws the moving casters
// over a copy of them.
//
// The runtime calls render() in the render phase, after World::step and before the overlay.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Viewport.h"
#include "platform/render/RgbaImage.h"

namespace iron {

class World;
struct FrameScene;

// What one pass of the last frame drew.
struct RenderPassFigures {
    std::string name;  // "shadow map", "minimap", "opaque", "sky", "transparent", "effects", ...
    int drawCalls = 0;
    std::size_t instances = 0;  // mesh instances drawn (after culling)
    std::int64_t fragments = -1;  // fragment shader invocations; -1 unless counted
};

class Renderer {
public:
    // Needs a current OpenGL 3.3 context (GlContext); throws std::runtime_error when the shaders
    // do not build.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame of the world into `viewport` of the bound framebuffer.
    void render(World& world, const Viewport& viewport);
    // Draws a frame gathered already (gatherFrame).
    void render(const FrameScene& frame, const Viewport& viewport);

    // Draw calls of the last render (the minimap's included).
    int drawCalls() const;
    // The GL texture name of the minimap's view to show (0 until a MinimapView was drawn), and
    // its size; with Dear ImGui: ImGui::Image((ImTextureID)(intptr_t)minimapTexture(), size). Row
    // 0 is the bottom (south) edge, as GL textures go: flip v when showing it top down. It is the
    // view of the frame before (the first frame's own at first, or after a change of size): its
    // drawing is done, so showing it never waits for this frame's.
    unsigned int minimapTexture() const;
    glm::ivec2 minimapSize() const;
    // The minimap's view drawn last read back (tests, tools); empty before one was drawn.
    RgbaImage readMinimap() const;
    // The passes of the last render, in the order they ran.
    const std::vector<RenderPassFigures>& passes() const;
    // Counts each pass's fragment-shader invocations (pipeline-statistics queries) from the next
    // render on, waiting for each pass's count at the frame's end: for benchmarks. Returns false,
    // and counts nothing, where the driver has no such queries.
    bool countFragments(bool on);
    // How many times the minimap's city layer has been drawn (once per scenery change).
    int cityLayerDraws() const;
    // How many times the fixed casters' shadows have been drawn (once per step of the light's box
    // or change of those casters); each frame copies them and draws only what moves over them.
    int fixedShadowDraws() const;
    // The shadow map's edge in texels (1024 unless set; 64 to 8192; 0 or less: no shadows, the
    // shadow pass is skipped and surfaces get the sun's full light). Takes effect on the next frame.
    void setShadowMapSize(int texels);
    int shadowMapSize() const;
    // The 3D view is drawn at this fraction of the viewport's size (0.5 to 1; 1 unless set) and
    // scaled up to it; the widgets drawn after it stay sharp. Takes effect on the next frame.
    void setRenderScale(float scale);
    float renderScale() const;
    // The wall time in ms one lit full-screen pass takes at `size` on this GPU (LitPassProbe),
    // drawn into the bound framebuffer, which the next frame clears.
    double timeLitPass(glm::ivec2 size);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace iron
