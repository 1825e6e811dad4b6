#pragma once
// One full-screen pass of the game's own lit fragment shader (sun, one shadow lookup, fog) and
// nothing else: the least a lit 3D frame of a size costs on this GPU. The automatic quality times
// it once to size the frame to the machine; the benchmarks alternate it with the game's frames.
// Timed with the CPU clock round glFinish and a one-pixel read back, which GLES 3 and WebGL 2
// have as well (no queries or fences needed; WebGL's finish alone does not wait).

#include <glm/glm.hpp>

#include "platform/render/gl/GlProgram.h"

namespace iron::gl {

class LitPassProbe {
public:
    // Needs a current GL context; throws std::runtime_error when the shader does not build.
    LitPassProbe();
    ~LitPassProbe();
    LitPassProbe(const LitPassProbe&) = delete;
    LitPassProbe& operator=(const LitPassProbe&) = delete;

    // Draws the pass over `size` pixels of the bound framebuffer (not waited for).
    void draw(glm::ivec2 size);
    // The wall time of one pass at `size` in ms: one pass to warm up, then the least of `passes`
    // timed passes, each waited for. What it draws is left in the framebuffer.
    double timeMs(glm::ivec2 size, int passes = 3);

private:
    GlProgram program_;
    unsigned vao_ = 0, map_ = 0;
};

}  // namespace iron::gl
