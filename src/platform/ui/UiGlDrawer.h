#pragma once
// Draws Dear ImGui's draw data with OpenGL (3.3 core or GLES 3.0), in the place of ImGui's own
// backend's draw: every list's vertices go up in one fresh buffer a frame (the driver never waits
// for the frame before, or for this frame's 3D view, to reuse one); solid shapes (drawn with
// kSolidTexture) are shaded without a texture fetch; opaque runs (every vertex opaque, solid or
// over an opaque texture) are drawn without blending. Private to the widget renderer.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/gl/GlProgram.h"

struct ImDrawData;

namespace iron {

// The texture id that marks solid shapes in a draw list: no texture is read for them.
inline constexpr unsigned kSolidTexture = 0xFFFFFFFFu;

class UiGlDrawer {
public:
    // Needs a current context for its life.
    UiGlDrawer();
    ~UiGlDrawer();
    UiGlDrawer(const UiGlDrawer&) = delete;
    UiGlDrawer& operator=(const UiGlDrawer&) = delete;

    // Draws `data` into the bound framebuffer; `opaqueTexture` says of a GL texture whether all
    // its texels are opaque. Leaves blending, scissoring and depth testing off.
    void draw(const ImDrawData& data, const std::function<bool(unsigned)>& opaqueTexture);

private:
    gl::GlProgram textured_, solid_;
    unsigned vao_ = 0, vertices_ = 0, indices_ = 0;
    std::vector<char> vertexBytes_;
    std::vector<std::uint32_t> indices32_;
};

}  // namespace iron
