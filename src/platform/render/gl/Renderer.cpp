#include "platform/render/gl/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/render/Culling.h"
#include "platform/render/FrameScene.h"
#include "platform/render/MeshGeometry.h"
#include "platform/render/MinimapPicture.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GpuMesh.h"
#include "platform/render/gl/GpuStaticBatch.h"
#include "platform/render/gl/LitPassProbe.h"
#include "platform/render/gl/Shaders.h"

namespace iron {

namespace {

constexpr std::size_t kShapes = kMeshShapeCount;
// Steps round a round shape's axis in the passes that draw coarse shapes (the full shapes have 16).
constexpr int kCoarseSegments = 8;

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
        // 16 bits: over the light's box a step is a few millimetres, far below the lookup's bias,
        // and the map with the fixed casters' copy beside it takes the memory one 24-bit map did.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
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
    // Copies another map of the same size over this one (leaves this one's framebuffer bound).
    void copyFrom(const ShadowTarget& other) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, other.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
};

// A 64-bit FNV-1a hash of the bytes it is given: enough to tell that a cached layer is stale.
struct Fingerprint {
    std::uint64_t value = 1469598103934665603ull;
    void mix(const void* data, std::size_t bytes) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) value = (value ^ b[i]) * 1099511628211ull;
    }
};

// The fixed casters' depth from the light, kept while the light's box and those casters stay as
// they are: each frame starts its shadow map from a copy of it and draws only what moves.
struct FixedShadows {
    ShadowTarget target;
    std::uint64_t signature = 0;
    bool valid = false;
    int draws = 0;
};

// A fingerprint of what the fixed casters' map shows: the light's box and every fixed caster.
std::uint64_t fixedCasterFingerprint(const FrameScene& f, const glm::mat4& lightVp, int size) {
    Fingerprint fp;
    fp.mix(&lightVp, sizeof lightVp);
    fp.mix(&size, sizeof size);
    for (std::size_t s = 0; s < f.batches.size(); ++s) {
        const InstanceBatch& b = f.batches[s];
        for (std::size_t k = 0; k < std::min(b.casters, b.opaque.size()); ++k) {
            if (!b.opaque[k].scenery) continue;
            fp.mix(&s, sizeof s);
            fp.mix(&b.opaque[k].model, sizeof b.opaque[k].model);
        }
    }
    return fp.value;
}

// A colour texture with a depth buffer: the minimap's view, the scaled-down 3D view.
struct ColorTarget {
    GLuint framebuffer = 0, color = 0, depth = 0;
    glm::ivec2 size{0};

    // `compact`: 16-bit colour (5-6-5) and depth, half the memory, for what is drawn once.
    void resize(glm::ivec2 pixels, bool compact = false) {
        if (pixels == size) return;
        release();
        size = pixels;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        if (compact) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, size.x, size.y, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
        else glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, compact ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    // Keeps the colour texture only (the city layer is drawn once, then only read).
    void dropDepth() {
        if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
        if (depth != 0 && !borrowedDepth) glDeleteRenderbuffers(1, &depth);
        framebuffer = depth = 0;
        borrowedDepth = false;
    }
    // Draws with `other`'s depth buffer from now on, where both are the same size: for targets
    // drawn in turn, each clearing its depth first, one buffer does for both.
    void shareDepthOf(const ColorTarget& other) {
        if (other.size != size || other.depth == 0 || other.depth == depth || framebuffer == 0) return;
        if (!borrowedDepth) glDeleteRenderbuffers(1, &depth);
        depth = other.depth;
        borrowedDepth = true;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    bool borrowedDepth = false;
    void release() {
        dropDepth();
        if (color != 0) glDeleteTextures(1, &color);
        color = 0;
        size = glm::ivec2(0);
    }
};

// Stands in for the shadow map whenever there is none: a sampler must never read texture 0 (WebGL
// warns, and the result is undefined), so the shadow sampler always has a depth texture, here one
// texel at the far plane, which compares as lit.
struct FullLight {
    GLuint depth = 0;

    void create() {
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        const std::uint32_t far = 0xFFFFFFFFu;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    void release() {
        if (depth != 0) glDeleteTextures(1, &depth);
        depth = 0;
    }
};

// The fixed scenery seen from above once, for the minimap to look up: `span` metres square from
// `origin` (x, z), drawn again only when the scenery or the minimap's scale changes.
struct CityLayer {
    ColorTarget target;
    glm::vec2 origin{0.0f};
    float span = 0.0f;
    std::uint64_t signature = 0;
    int draws = 0;
};

// A cheap fingerprint of every scenery instance: what the city layer shows.
std::uint64_t sceneryFingerprint(const FrameScene& f, const MinimapSetup& m) {
    Fingerprint fp;
    fp.mix(&m.extent, sizeof m.extent);
    fp.mix(&m.pixels, sizeof m.pixels);
    fp.mix(&m.background, sizeof m.background);
    fp.mix(&f.light.direction, sizeof f.light.direction);
    fp.mix(&f.light.color, sizeof f.light.color);
    fp.mix(&f.light.ambient, sizeof f.light.ambient);
    for (std::size_t s = 0; s < f.batches.size(); ++s) {
        for (const MeshInstance& i : f.batches[s].opaque) {
            if (!i.scenery) continue;
            fp.mix(&s, sizeof s);
            fp.mix(&i.model, sizeof i.model);
            fp.mix(&i.color, sizeof i.color);
            fp.mix(&i.emission, sizeof i.emission);
        }
    }
    return fp.value;
}

// The top-down view of the minimap and the city layer: straight down from `eye`, north (+z) up
// and east (+x) right, `half` metres either side of it, `near` to `far` metres below it.
glm::mat4 topDown(const glm::vec3& eye, float half, float near, float far) {
    glm::mat4 view(0.0f);
    view[0] = {1, 0, 0, 0};
    view[1] = {0, 0, 1, 0};
    view[2] = {0, 1, 0, 0};
    view[3] = {-eye.x, -eye.z, -eye.y, 1};
    return glm::ortho(-half, half, -half, half, near, far) * view;
}

// The city layer's texels per metre stay the minimap's, up to this edge.
constexpr int kMaxLayerPixels = 1024;

// The diameter of the sphere round an instance's box.
float spanOf(const glm::mat4& m) {
    return std::sqrt(glm::dot(glm::vec3(m[0]), glm::vec3(m[0])) + glm::dot(glm::vec3(m[1]), glm::vec3(m[1])) +
                     glm::dot(glm::vec3(m[2]), glm::vec3(m[2])));
}

// Lets through what covers at least a pixel (or a texel) of a pass: whatever spans less, a wheel
// nut a hundred metres off or a mirror on the minimap, would shade a stray pixel at most, for all
// the vertex work it takes.
struct AtLeastAPixel {
    glm::vec3 eye{0.0f};
    float pixelsPerMetre = 0.0f;  // at one metre from the eye, or everywhere when `flat`
    bool flat = false;            // an orthographic view: the same size at any distance
    float pixels = 1.0f;          // the least span let through

    bool operator()(const MeshInstance& i) const {
        const float span = spanOf(i.model) * pixelsPerMetre;
        return flat ? span >= pixels : span >= pixels * glm::distance(glm::vec3(i.model[3]), eye);
    }
    // The same view with another least span.
    AtLeastAPixel atLeast(float least) const { return {eye, pixelsPerMetre, flat, least}; }
};

// A view through `projection` (perspective or orthographic) `height` pixels tall, from `eye`.
AtLeastAPixel seenFrom(const glm::vec3& eye, const glm::mat4& projection, int height) {
    return {eye, 0.5f * projection[1][1] * static_cast<float>(height), projection[3][3] == 1.0f};
}

// Lets everything through at full detail, or nothing (every round shape coarse).
constexpr AtLeastAPixel kAllFine{{}, 0.0f, true, 0.0f};
constexpr AtLeastAPixel kAllCoarse{{}, 0.0f, true, INFINITY};
// Round shapes spanning fewer pixels than this are drawn with half the steps round their axis:
// at that size an octagon and a sixteen-sided outline differ by under a pixel.
constexpr float kFullDetailPixels = 24.0f;

}  // namespace

struct Renderer::Impl {
    gl::GlProgram lit{gl::shaders::kLitVertex, gl::shaders::kLitFragment, "lit"};
    gl::GlProgram depth{gl::shaders::kDepthVertex, gl::shaders::kDepthFragment, "depth"};
    gl::GlProgram sky{gl::shaders::kSkyVertex, gl::shaders::kSkyFragment, "sky"};
    gl::GlProgram billboard{gl::shaders::kBillboardVertex, gl::shaders::kBillboardFragment, "billboard"};
    std::optional<gl::GlProgram> upscale;  // built with the first scaled-down frame
    std::array<std::unique_ptr<gl::GpuMesh>, kShapes> meshes;
    // The round shapes with half the steps round their axis, for the passes that only need their
    // outline (the shadow map, the minimap from above); null for the shapes with no round side.
    std::array<std::unique_ptr<gl::GpuMesh>, kShapes> coarse;
    gl::GpuStaticBatch staticBatch;  // the merged fixed detail
    GLuint emptyVao = 0;
    GLuint billboardVao = 0, billboardBuffer = 0;
    ShadowTarget shadow;
    FixedShadows fixedShadows;
    FullLight fullLight;
    // The minimap of the last frame that had one, for the widgets to draw.
    std::shared_ptr<const MinimapPicture> minimap;
    ColorTarget scaled;  // the 3D view below the viewport's size, before it is scaled up
    CityLayer city;
    // 1024: on a software renderer a 2048 map cost a fifth of the frame and 14 MB more, for edges
    // only a little sharper over the 80 m shadows cover.
    int shadowSize = 1024;
    float renderScale = 1.0f;
    int drawCalls = 0;
    std::vector<RenderPassFigures> passes;
    // Each pass's survivors, by shape (kept to reuse their storage).
    std::array<std::vector<MeshInstance>, kShapes> visible;

    // Fragment counting (benchmarks): one query per pass, read at the frame's end.
    bool counting = false;
    std::vector<GLuint> queries;
    std::size_t queriesUsed = 0;

    Impl() {
        for (std::size_t i = 0; i < kShapes; ++i) {
            const auto shape = static_cast<MeshShape>(i);
            meshes[i] = std::make_unique<gl::GpuMesh>(buildMesh(shape));
            if (shape != MeshShape::Box && shape != MeshShape::Plane && shape != MeshShape::Wedge) {
                coarse[i] = std::make_unique<gl::GpuMesh>(buildMesh(shape, kCoarseSegments));
            }
        }
        fullLight.create();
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
        if (!queries.empty()) glDeleteQueries(static_cast<GLsizei>(queries.size()), queries.data());
        shadow.release();
        fixedShadows.target.release();
        fullLight.release();
        scaled.release();
        city.target.release();
        glDeleteBuffers(1, &billboardBuffer);
        glDeleteVertexArrays(1, &billboardVao);
        glDeleteVertexArrays(1, &emptyVao);
    }

    // Opens a pass's figures (and its fragment count when counting); closed by endPass.
    void beginPass(const char* name) {
        passes.push_back({name, -drawCalls, 0, -1});
#ifndef __EMSCRIPTEN__
        if (!counting) return;
        if (queriesUsed == queries.size()) {
            queries.push_back(0);
            glGenQueries(1, &queries.back());
        }
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries[queriesUsed]);
#endif
    }
    void endPass(std::size_t instances) {
        RenderPassFigures& p = passes.back();
        p.drawCalls += drawCalls;
        p.instances = instances;
#ifndef __EMSCRIPTEN__
        if (!counting) return;
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        p.fragments = static_cast<std::int64_t>(queriesUsed++);  // the query's index until read
#endif
    }
    void readCounts() {
#ifndef __EMSCRIPTEN__
        if (!counting) return;
        for (RenderPassFigures& p : passes) {
            if (p.fragments < 0) continue;
            GLuint64 n = 0;
            glGetQueryObjectui64v(queries[static_cast<std::size_t>(p.fragments)], GL_QUERY_RESULT, &n);
            p.fragments = static_cast<std::int64_t>(n);
        }
        queriesUsed = 0;
#endif
    }

    // The light's view of the shadowed area: a box a little more than `shadowDistance` either
    // side of a point ahead of the eye. The point moves in steps of an eighth of that distance,
    // so the box holds still between steps and the fixed casters' map can be kept; the box is
    // wider by the most a step can move it, so it always covers the distance round the point.
    static glm::mat4 lightViewProjection(const FrameScene& f) {
        const float reach = std::max(f.light.shadowDistance, 1.0f);
        const float step = reach / 8.0f;
        const glm::vec3 ahead = f.view.position + f.view.forward * (reach * 0.5f);
        const glm::vec3 focus = glm::round(ahead / step) * step;
        const float half = reach + step * 0.87f;  // half a step's diagonal: sqrt(3) / 2
        const glm::vec3 dir = f.light.direction;
        const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 view = glm::lookAt(focus - dir * (half * 2.0f), focus, up);
        return glm::ortho(-half, half, -half, half, 0.0f, half * 4.0f) * view;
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
        // The shadow sampler always reads a depth texture: the map, or one texel of full light
        // (a target's resize may have bound a colour texture to the unit since).
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadow.depth : fullLight.depth);
    }

    static void cullFaceFor(std::size_t shape) {
        if (static_cast<MeshShape>(shape) == MeshShape::Plane) glDisable(GL_CULL_FACE);  // two-sided
        else glEnable(GL_CULL_FACE);
    }

    // Uploads and draws, shape by shape, what `keep` lets through of each batch's list; returns
    // the instances drawn.
    // With `eye`, each shape's survivors go near to far, so the depth test spares the shading of
    // what nearer surfaces hide.
    // Round shapes that `fine` does not let through are drawn with their coarse meshes.
    template <class List, class Keep>
    std::size_t drawVisible(const FrameScene& f, const ViewVolume& volume, List list, Keep keep, bool faceCulling,
                            const glm::vec3* eye = nullptr, const AtLeastAPixel& fine = kAllFine) {
        std::size_t drawn = 0;
        for (std::size_t i = 0; i < kShapes; ++i) {
            const auto [in, count] = list(f.batches[i]);
            std::vector<MeshInstance>& out = visible[i];
            out.clear();
            for (std::size_t k = 0; k < std::min(count, in->size()); ++k) {
                const MeshInstance& inst = (*in)[k];
                if (keep(inst) && volume.touches(inst.model)) out.push_back(inst);
            }
            if (out.empty()) continue;
            if (eye != nullptr) sortNearToFar(out, *eye);
            if (faceCulling) cullFaceFor(i);
            // Near to far stays so within each part: the fine ones first, then the coarse.
            const auto split = coarse[i] ? std::stable_partition(out.begin(), out.end(), fine) : out.end();
            const auto full = static_cast<std::size_t>(split - out.begin());
            drawCalls += drawRange(*meshes[i], out, 0, full);
            if (coarse[i]) drawCalls += drawRange(*coarse[i], out, full, out.size());
            drawn += out.size();
        }
        return drawn;
    }
    std::vector<MeshInstance> range;
    int drawRange(gl::GpuMesh& mesh, const std::vector<MeshInstance>& list, std::size_t begin, std::size_t end) {
        if (begin == end) return 0;
        if (begin == 0 && end == list.size()) {
            mesh.upload(list);
        } else {
            range.assign(list.begin() + static_cast<std::ptrdiff_t>(begin), list.begin() + static_cast<std::ptrdiff_t>(end));
            mesh.upload(range);
        }
        return mesh.draw(end - begin);
    }
    // By the distance to an instance's farthest reach rather than its centre: what is large and
    // flat under the rest goes after what stands on it. The wide flat layers of the floor (the
    // ground, streets, a plaza, a lawn on it) go last of all, the highest first, so each layer's
    // pixels under a higher one fail the depth test before they are shaded.
    std::vector<std::pair<std::pair<int, float>, std::uint32_t>> order;
    std::vector<MeshInstance> sorted;
    void sortNearToFar(std::vector<MeshInstance>& list, const glm::vec3& eye) {
        order.clear();
        for (std::size_t k = 0; k < list.size(); ++k) {
            const glm::mat4& m = list[k].model;
            const float across = glm::length(glm::vec3(m[0])), up = glm::length(glm::vec3(m[1])), along = glm::length(glm::vec3(m[2]));
            if (isFloorLayer(m)) {
                order.push_back({{1, -(m[3].y + 0.5f * up)}, static_cast<std::uint32_t>(k)});
                continue;
            }
            const float reach = 0.5f * std::sqrt(across * across + up * up + along * along);
            order.push_back({{0, glm::distance(glm::vec3(m[3]), eye) + reach}, static_cast<std::uint32_t>(k)});
        }
        std::sort(order.begin(), order.end());
        sorted.clear();
        for (const auto& [key, k] : order) sorted.push_back(list[k]);
        list.swap(sorted);
    }
    static std::pair<const std::vector<MeshInstance>*, std::size_t> allOpaque(const InstanceBatch& b) {
        return {&b.opaque, b.opaque.size()};
    }
    static std::pair<const std::vector<MeshInstance>*, std::size_t> casters(const InstanceBatch& b) {
        return {&b.opaque, b.casters};
    }
    static std::pair<const std::vector<MeshInstance>*, std::size_t> transparent(const InstanceBatch& b) {
        return {&b.transparent, b.transparent.size()};
    }
    static bool any(const MeshInstance&) { return true; }

    bool renderShadows(const FrameScene& f, const glm::mat4& lightVp) {
        std::size_t casterCount = 0;
        for (const InstanceBatch& b : f.batches) casterCount += b.casters;
        if (!f.light.shadows || shadowSize <= 0 || casterCount == 0) {
            if (shadowSize <= 0) {  // no shadows: no memory for them either
                shadow.release();
                fixedShadows.target.release();
                fixedShadows.valid = false;
            }
            return false;
        }
        shadow.resize(shadowSize);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        // The light's view mirrors no axis, unlike the camera's: outward faces reach it
        // anticlockwise. Only those are drawn: a closed shape's far side is never the nearest.
        glFrontFace(GL_CCW);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        depth.use();
        depth.set("uViewProjection", lightVp);
        // Casters outside the light's box would be clipped away whole: they are not sent at all.
        const ViewVolume box(lightVp);
        // The box is square: its texels per metre from the width its first row maps to the map's.
        const AtLeastAPixel texel{{}, 0.5f * static_cast<float>(shadowSize) * glm::length(glm::vec3(lightVp[0][0], lightVp[1][0], lightVp[2][0])), true};

        // The fixed casters, drawn again only when the box has stepped or one of them changed.
        const std::uint64_t signature = fixedCasterFingerprint(f, lightVp, shadowSize);
        if (!fixedShadows.valid || signature != fixedShadows.signature || fixedShadows.target.size != shadowSize) {
            fixedShadows.target.resize(shadowSize);
            glBindFramebuffer(GL_FRAMEBUFFER, fixedShadows.target.framebuffer);
            glViewport(0, 0, shadowSize, shadowSize);
            glClear(GL_DEPTH_BUFFER_BIT);
            beginPass("fixed shadows");
            endPass(drawVisible(f, box, casters, [&](const MeshInstance& i) { return i.scenery && texel(i); }, true, nullptr, kAllCoarse));
            fixedShadows.signature = signature;
            fixedShadows.valid = true;
            ++fixedShadows.draws;
        }
        // This frame's map: the fixed casters' copied, then what moves drawn over them.
        shadow.copyFrom(fixedShadows.target);
        glViewport(0, 0, shadow.size, shadow.size);
        beginPass("shadow map");
        endPass(drawVisible(f, box, casters, [&](const MeshInstance& i) { return !i.scenery && texel(i); }, true, nullptr, kAllCoarse));
        glDisable(GL_POLYGON_OFFSET_FILL);
        glFrontFace(kFrontFace);
        return true;
    }

    void renderSky(const FrameScene& f) {
        const glm::mat4 vp = f.view.projection * f.view.view;
        beginPass("sky");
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
        endPass(0);
    }

    void renderTransparent(const FrameScene& f, const ViewVolume& view) {
        beginPass("transparent");
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        const std::size_t drawn = drawVisible(f, view, transparent, any, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        endPass(drawn);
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
        beginPass("effects");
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
        endPass(0);
    }

    // Draws the fixed scenery from above into the city layer when it is new or has changed: a
    // square round the scenery's centres and half a minimap beyond, at the minimap's texels per
    // metre where that fits in kMaxLayerPixels.
    void updateCityLayer(const FrameScene& f, const MinimapSetup& m) {
        const std::uint64_t signature = sceneryFingerprint(f, m);
        if (city.target.color != 0 && signature == city.signature) return;
        city.signature = signature;
        glm::vec2 low(INFINITY), high(-INFINITY);
        float bottom = INFINITY, top = -INFINITY, floorBottom = INFINITY, floorTop = -INFINITY;
        for (const InstanceBatch& b : f.batches) {
            for (const MeshInstance& i : b.opaque) {
                if (!i.scenery) continue;
                low = glm::min(low, glm::vec2(i.model[3].x, i.model[3].z));
                high = glm::max(high, glm::vec2(i.model[3].x, i.model[3].z));
                const float reach = 0.5f * (std::abs(i.model[0].y) + std::abs(i.model[1].y) + std::abs(i.model[2].y));
                float& under = isFlatLayer(i.model) ? floorBottom : bottom;
                float& over = isFlatLayer(i.model) ? floorTop : top;
                under = std::min(under, i.model[3].y - reach);
                over = std::max(over, i.model[3].y + reach);
            }
        }
        if (low.x > high.x) {
            low = high = glm::vec2(m.center.x, m.center.z);
            bottom = top = 0.0f;
        }
        const float margin = m.extent * 0.5f;
        city.span = std::max(high.x - low.x, high.y - low.y) + 2.0f * margin;
        const glm::vec2 middle = (low + high) * 0.5f;
        city.origin = middle - glm::vec2(city.span * 0.5f);
        const float perMetre = static_cast<float>(m.pixels) / std::max(m.extent, 1.0f);
        const int pixels = std::clamp(static_cast<int>(std::ceil(city.span * perMetre)), 16, kMaxLayerPixels);

        // Compact: flat-shaded blocks from above lose nothing to 5-6-5 colour, and over just the
        // scenery's height (the depth range below) a 16-bit depth buffer still tells a road 2 cm
        // above the ground from it.
        city.target.release();
        city.target.resize({pixels, pixels}, /*compact=*/true);
        glBindFramebuffer(GL_FRAMEBUFFER, city.target.framebuffer);
        glViewport(0, 0, pixels, pixels);
        glClearColor(m.background.r, m.background.g, m.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // What stands on the floor first, then the floor's layers over it, as the minimap has
        // always shown them: a street map, the blocks and streets over the buildings' feet. Each
        // step's depth range is just its own heights.
        const auto standing = [](const MeshInstance& i) { return i.scenery && !isFlatLayer(i.model); };
        const auto floor = [](const MeshInstance& i) { return i.scenery && isFlatLayer(i.model); };
        beginPass("minimap city layer");
        std::size_t drawn = 0;
        for (int step = 0; step < 2; ++step) {
            const float under = step == 0 ? bottom : floorBottom, over = step == 0 ? top : floorTop;
            if (under > over) continue;  // nothing of this kind
            glClear(GL_DEPTH_BUFFER_BIT);
            const glm::vec3 eye(middle.x, over + 1.0f, middle.y);
            const glm::mat4 vp = topDown(eye, city.span * 0.5f, 0.5f, over - under + 2.0f);
            setSurfaceUniforms(f, vp, eye, false, false, glm::mat4(1.0f));
            drawn += step == 0 ? drawVisible(f, ViewVolume(vp), allOpaque, standing, true) : drawVisible(f, ViewVolume(vp), allOpaque, floor, true);
        }
        endPass(drawn);
        city.target.dropDepth();  // only read from now on
        ++city.draws;
    }

    // The minimap costs no pass of its own: the widgets draw the piece of the city layer it shows
    // and the moving things' outlines over it (MinimapPicture).
    void renderMinimap(const FrameScene& f) {
        if (!f.minimap) return;
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        updateCityLayer(f, *f.minimap);
        minimap = std::make_shared<const MinimapPicture>(pictureMinimap(f, {city.origin, city.span}, city.target.color));
    }

    // Stretches the 3D view drawn below the viewport's size over it.
    void scaleUp(GLuint target, const Viewport& vp) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(vp.x, vp.y, vp.width, vp.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        if (!upscale) upscale.emplace(gl::shaders::kScreenVertex, gl::shaders::kUpscaleFragment, "upscale");
        upscale->use();
        upscale->set("uImage", 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, scaled.color);
        glActiveTexture(GL_TEXTURE0);
        beginPass("upscale");
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls;
        endPass(0);
    }

    void render(const FrameScene& f, const Viewport& vp) {
        drawCalls = 0;
        passes.clear();
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        glFrontFace(kFrontFace);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);

        const glm::mat4 lightVp = lightViewProjection(f);
        const bool shadows = f.hasCamera && renderShadows(f, lightVp);
        renderMinimap(f);

        const glm::ivec2 full(vp.width, vp.height);
        const glm::ivec2 inner = glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(full) * renderScale)));
        const bool scaling = inner != full && vp.width > 0 && vp.height > 0;
        if (scaling) {
            scaled.resize(inner);
            glBindFramebuffer(GL_FRAMEBUFFER, scaled.framebuffer);
            glViewport(0, 0, inner.x, inner.y);
            glDisable(GL_SCISSOR_TEST);
        } else {
            if (scaled.framebuffer != 0) scaled.release();
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            glViewport(vp.x, vp.y, vp.width, vp.height);
            glScissor(vp.x, vp.y, vp.width, vp.height);
            glEnable(GL_SCISSOR_TEST);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClearColor(f.sky.horizon.r, f.sky.horizon.g, f.sky.horizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (f.hasCamera) {
            const glm::mat4 viewProjection = f.view.projection * f.view.view;
            const ViewVolume view(viewProjection);
            setSurfaceUniforms(f, viewProjection, f.view.position, shadows, true, lightVp);
            beginPass("opaque");
            const AtLeastAPixel seen = seenFrom(f.view.position, f.view.projection, scaling ? inner.y : vp.height);
            // The merged detail first: it lies over the walls, which the depth test then spares.
            drawCalls += staticBatch.draw(f.staticBatch, view, f.view.position, kStaticDetailRange);
            endPass(drawVisible(f, view, allOpaque, seen, true, &f.view.position, seen.atLeast(kFullDetailPixels)));
            renderSky(f);
            setSurfaceUniforms(f, viewProjection, f.view.position, shadows, true, lightVp);
            renderTransparent(f, view);
            renderBillboards(f);
        }
        glDisable(GL_SCISSOR_TEST);
        if (scaling) scaleUp(static_cast<GLuint>(target), vp);

        // Leave the caller's framebuffer bound with plain state for the overlay.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(vp.x, vp.y, vp.width, vp.height);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(0);
        glUseProgram(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        readCounts();
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::render(World& world, const Viewport& viewport) {
    render(gatherFrame(world, {viewport.width, viewport.height}), viewport);
}

void Renderer::render(const FrameScene& frame, const Viewport& viewport) { impl_->render(frame, viewport); }

int Renderer::drawCalls() const { return impl_->drawCalls; }

std::shared_ptr<const MinimapPicture> Renderer::minimapPicture() const { return impl_->minimap; }

const std::vector<RenderPassFigures>& Renderer::passes() const { return impl_->passes; }

bool Renderer::countFragments(bool on) {
#ifdef __EMSCRIPTEN__
    const bool available = false;  // WebGL has no pipeline-statistics queries
#else
    const bool available = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
#endif
    impl_->counting = on && available;
    return !on || available;
}

int Renderer::cityLayerDraws() const { return impl_->city.draws; }

int Renderer::fixedShadowDraws() const { return impl_->fixedShadows.draws; }

RgbaImage Renderer::readMinimap() const {
    RgbaImage image;
    if (!impl_->minimap) return image;
    const MinimapPicture& picture = *impl_->minimap;
    // The city layer's texels, read through a framebuffer of the moment (the layer keeps none).
    const ColorTarget& layer = impl_->city.target;
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(layer.size.x) * static_cast<std::size_t>(layer.size.y) * 4);
    if (layer.color != 0) {
        GLint bound = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
        GLuint read = 0;
        glGenFramebuffers(1, &read);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layer.color, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, layer.size.x, layer.size.y, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(bound));
        glDeleteFramebuffers(1, &read);
    }
    image = composeMinimap(picture, layer.size, texels);
    return image;
}

void Renderer::setShadowMapSize(int texels) { impl_->shadowSize = texels <= 0 ? 0 : std::clamp(texels, 64, 8192); }
int Renderer::shadowMapSize() const { return impl_->shadowSize; }
void Renderer::setRenderScale(float scale) { impl_->renderScale = std::clamp(scale, 0.5f, 1.0f); }
float Renderer::renderScale() const { return impl_->renderScale; }

double Renderer::timeLitPass(glm::ivec2 size) {
    gl::LitPassProbe probe;  // only for the measurement: its shader and map go with it
    const double ms = probe.timeMs(size);
    glBindVertexArray(0);
    return ms;
}

}  // namespace iron
