#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/render/FrameScene.h"
#include "platform/render/MeshGeometry.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GpuMesh.h"
#include "platform/render/gl/Shaders.h"

namespace iron {

namespace {

constexpr std::size_t kShapes = 7;

const void* offset(std::size_t bytes) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes)); }

// Both views the renderer draws through (the camera's and the minimap's) mirror one axis, so
// outward faces reach the screen clockwise.
constexpr GLenum kFrontFace = GL_CW;

struct GpuBillboard {
    glm::vec4 centerUpright;
    glm::vec2 size;
    glm::vec2 unused;
    glm::vec4 color;
};

// The shadow map's depth texture and its framebuffer.
struct ShadowTarget {
    GLuint framebuffer = 0, depth = 0;
    int size = 0;

    void resize(int texels) {
        if (texels == size) return;
        release();
        size = texels;
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    void release() {
        if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
        if (depth != 0) glDeleteTextures(1, &depth);
        framebuffer = depth = 0;
        size = 0;
    }
};

// The minimap's colour texture with a depth buffer.
struct ColorTarget {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int size = 0;

    void resize(int pixels) {
        if (pixels == size) return;
        release();
        size = pixels;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    void release() {
        if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
        if (color != 0) glDeleteTextures(1, &color);
        if (depth != 0) glDeleteRenderbuffers(1, &depth);
        framebuffer = color = depth = 0;
        size = 0;
    }
};

}  // namespace

struct Renderer::Impl {
    gl::GlProgram lit{gl::shaders::kLitVertex, gl::shaders::kLitFragment, "lit"};
    gl::GlProgram depth{gl::shaders::kDepthVertex, gl::shaders::kDepthFragment, "depth"};
    gl::GlProgram sky{gl::shaders::kSkyVertex, gl::shaders::kSkyFragment, "sky"};
    gl::GlProgram billboard{gl::shaders::kBillboardVertex, gl::shaders::kBillboardFragment, "billboard"};
    std::array<std::unique_ptr<gl::GpuMesh>, kShapes> meshes;
    GLuint emptyVao = 0;
    GLuint billboardVao = 0, billboardBuffer = 0;
    ShadowTarget shadow;
    ColorTarget minimap;
    // 1024: on a software renderer a 2048 map cost a fifth of the frame and 14 MB more, for edges
    // only a little sharper over the 80 m shadows cover.
    int shadowSize = 1024;
    float renderScale = 1.0f;  // stored; the scaled-down 3D pass is still to come
    int drawCalls = 0;

    Impl() {
        for (std::size_t i = 0; i < kShapes; ++i) meshes[i] = std::make_unique<gl::GpuMesh>(buildMesh(static_cast<MeshShape>(i)));
        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &billboardVao);
        glGenBuffers(1, &billboardBuffer);
        glBindVertexArray(billboardVao);
        glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(GpuBillboard), offset(offsetof(GpuBillboard, centerUpright)));
        glVertexAttribDivisor(0, 1);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuBillboard), offset(offsetof(GpuBillboard, size)));
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GpuBillboard), offset(offsetof(GpuBillboard, color)));
        glVertexAttribDivisor(2, 1);
        glBindVertexArray(0);
    }
    ~Impl() {
        shadow.release();
        minimap.release();
        glDeleteBuffers(1, &billboardBuffer);
        glDeleteVertexArrays(1, &billboardVao);
        glDeleteVertexArrays(1, &emptyVao);
    }

    // The light's view of the shadowed area: a box `shadowDistance` around a point ahead of the eye.
    static glm::mat4 lightViewProjection(const FrameScene& f) {
        const float reach = std::max(f.light.shadowDistance, 1.0f);
        const glm::vec3 focus = f.view.position + f.view.forward * (reach * 0.5f);
        const glm::vec3 dir = f.light.direction;
        const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 view = glm::lookAt(focus - dir * (reach * 2.0f), focus, up);
        return glm::ortho(-reach, reach, -reach, reach, 0.0f, reach * 4.0f) * view;
    }

    void setSurfaceUniforms(const FrameScene& f, const glm::mat4& viewProjection, const glm::vec3& eye, bool shadows, bool fog,
                            const glm::mat4& lightVp) {
        lit.use();
        lit.set("uViewProjection", viewProjection);
        lit.set("uLightViewProjection", lightVp);
        lit.set("uLightDirection", f.light.direction);
        lit.set("uLightColor", f.light.color);
        lit.set("uAmbient", f.light.ambient);
        lit.set("uShadows", shadows ? 1 : 0);
        lit.set("uShadowMap", 0);
        lit.set("uShadowTexel", shadow.size > 0 ? 1.0f / static_cast<float>(shadow.size) : 0.0f);
        lit.set("uEye", eye);
        lit.set("uFogMode", fog ? static_cast<int>(f.fog.mode) : 0);
        lit.set("uFog", glm::vec3(f.fog.start, f.fog.end, f.fog.density));
        lit.set("uFogColor", f.fog.color);
    }

    void drawOpaque(const FrameScene& f) {
        for (std::size_t i = 0; i < kShapes; ++i) {
            const bool twoSided = static_cast<MeshShape>(i) == MeshShape::Plane;
            if (twoSided) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            drawCalls += meshes[i]->draw(f.batches[i].opaque.size());
        }
    }

    bool renderShadows(const FrameScene& f, const glm::mat4& lightVp) {
        std::size_t casters = 0;
        for (const InstanceBatch& b : f.batches) casters += b.casters;
        if (!f.light.shadows || casters == 0) return false;
        shadow.resize(shadowSize);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow.framebuffer);
        glViewport(0, 0, shadow.size, shadow.size);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        depth.use();
        depth.set("uViewProjection", lightVp);
        for (std::size_t i = 0; i < kShapes; ++i) drawCalls += meshes[i]->draw(f.batches[i].casters);
        glDisable(GL_POLYGON_OFFSET_FILL);
        return true;
    }

    void renderSky(const FrameScene& f) {
        const glm::mat4 vp = f.view.projection * f.view.view;
        sky.use();
        sky.set("uInverseViewProjection", glm::inverse(vp));
        sky.set("uEye", f.view.position);
        sky.set("uTop", f.sky.top);
        sky.set("uHorizon", f.sky.horizon);
        sky.set("uBottom", f.sky.bottom);
        // Drawn after the opaque surfaces at the far plane, so it only fills what they left.
        glDisable(GL_CULL_FACE);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls;
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }

    void renderTransparent(const FrameScene& f) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (std::size_t i = 0; i < kShapes; ++i) {
            const InstanceBatch& b = f.batches[i];
            if (b.transparent.empty()) continue;
            if (static_cast<MeshShape>(i) == MeshShape::Plane) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            meshes[i]->upload(b.transparent);
            drawCalls += meshes[i]->draw(b.transparent.size());
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    void drawBillboards(const std::vector<GpuBillboard>& list, bool additive) {
        if (list.empty()) return;
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(GpuBillboard)), list.data(), GL_STREAM_DRAW);
        glBindVertexArray(billboardVao);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.size()));
        ++drawCalls;
    }

    void renderBillboards(const FrameScene& f) {
        if (f.billboards.empty()) return;
        std::vector<GpuBillboard> blended, additive;
        for (const Billboard& b : f.billboards) {
            (b.additive ? additive : blended).push_back({glm::vec4(b.center, b.upright ? 1.0f : 0.0f), b.size, {}, b.color});
        }
        const glm::mat4& v = f.view.view;
        billboard.use();
        billboard.set("uViewProjection", f.view.projection * v);
        billboard.set("uEye", f.view.position);
        billboard.set("uCameraRight", glm::vec3(v[0][0], v[1][0], v[2][0]));
        billboard.set("uCameraUp", glm::vec3(v[0][1], v[1][1], v[2][1]));
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        drawBillboards(blended, false);
        drawBillboards(additive, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    void renderMinimap(const FrameScene& f) {
        if (!f.minimap) return;
        const MinimapSetup& m = *f.minimap;
        minimap.resize(m.pixels);
        glBindFramebuffer(GL_FRAMEBUFFER, minimap.framebuffer);
        glViewport(0, 0, minimap.size, minimap.size);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(m.background.r, m.background.g, m.background.b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Straight down from high above, north (+z) up and east (+x) right.
        const glm::vec3 eye = m.center + glm::vec3(0.0f, 300.0f, 0.0f);
        glm::mat4 view(0.0f);
        view[0] = {1, 0, 0, 0};
        view[1] = {0, 0, 1, 0};
        view[2] = {0, 1, 0, 0};
        view[3] = {-eye.x, -eye.z, -eye.y, 1};
        const float half = m.extent * 0.5f;
        const glm::mat4 projection = glm::ortho(-half, half, -half, half, 1.0f, 1000.0f);
        setSurfaceUniforms(f, projection * view, eye, false, false, glm::mat4(1.0f));
        drawOpaque(f);
    }

    void render(const FrameScene& f, const Viewport& vp) {
        drawCalls = 0;
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        glFrontFace(kFrontFace);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        for (std::size_t i = 0; i < kShapes; ++i) meshes[i]->upload(f.batches[i].opaque);

        const glm::mat4 lightVp = lightViewProjection(f);
        const bool shadows = f.hasCamera && renderShadows(f, lightVp);
        // Before the transparent pass: that one replaces the instance data the minimap draws from.
        renderMinimap(f);

        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(vp.x, vp.y, vp.width, vp.height);
        glScissor(vp.x, vp.y, vp.width, vp.height);
        glEnable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClearColor(f.sky.horizon.r, f.sky.horizon.g, f.sky.horizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (f.hasCamera) {
            setSurfaceUniforms(f, f.view.projection * f.view.view, f.view.position, shadows, true, lightVp);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, shadows ? shadow.depth : 0);
            drawOpaque(f);
            renderSky(f);
            setSurfaceUniforms(f, f.view.projection * f.view.view, f.view.position, shadows, true, lightVp);
            renderTransparent(f);
            renderBillboards(f);
        }
        glDisable(GL_SCISSOR_TEST);

        // Leave the caller's framebuffer bound with plain state for the overlay.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(vp.x, vp.y, vp.width, vp.height);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(0);
        glUseProgram(0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::render(World& world, const Viewport& viewport) {
    render(gatherFrame(world, {viewport.width, viewport.height}), viewport);
}

void Renderer::render(const FrameScene& frame, const Viewport& viewport) { impl_->render(frame, viewport); }

int Renderer::drawCalls() const { return impl_->drawCalls; }

unsigned int Renderer::minimapTexture() const { return impl_->minimap.color; }

glm::ivec2 Renderer::minimapSize() const { return {impl_->minimap.size, impl_->minimap.size}; }

RgbaImage Renderer::readMinimap() const {
    RgbaImage image;
    const ColorTarget& m = impl_->minimap;
    if (m.framebuffer == 0) return image;
    image.width = image.height = m.size;
    image.pixels.resize(static_cast<std::size_t>(m.size) * static_cast<std::size_t>(m.size) * 4);
    GLint bound = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m.size, m.size, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(bound));
    return image;
}

void Renderer::setShadowMapSize(int texels) { impl_->shadowSize = std::clamp(texels, 64, 8192); }
int Renderer::shadowMapSize() const { return impl_->shadowSize; }
void Renderer::setRenderScale(float scale) { impl_->renderScale = std::clamp(scale, 0.5f, 1.0f); }
float Renderer::renderScale() const { return impl_->renderScale; }

}  // namespace iron
