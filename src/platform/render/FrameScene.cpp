#include "platform/render/FrameScene.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/MathConventions.h"
#include "platform/render/Camera.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/StaticBoxSet.h"
#include "platform/render/Camera.h"
#include "platform/render/Lighting.h"
#include "platform/render/RenderList.h"

namespace iron {

namespace {

float distanceSquared(const glm::mat4& model, const glm::vec3& from) {
    const glm::vec3 d = glm::vec3(model[3]) - from;
    return glm::dot(d, d);
}

// Distances are taken to the instance's origin and left squared, which gives the same order
// without a square root. A stable sort keeps instances at equal distance in the order they were
// gathered.
void sortFarToNear(std::vector<MeshInstance>& list, const glm::vec3& eye) {
    std::stable_sort(list.begin(), list.end(), [&](const MeshInstance& a, const MeshInstance& b) {
        return distanceSquared(a.model, eye) > distanceSquared(b.model, eye);
    });
}

// Sorts into the batch's lists: casters, non-casters, transparent (the non-casters are kept
// aside until every caster is in).
void addInstance(InstanceBatch& batch, std::vector<MeshInstance>& nonCasters, const glm::mat4& model, const glm::vec3& color,
                 const glm::vec3& emission, float transparency, bool casts, bool scenery) {
    if (transparency >= 1.0f) return;  // invisible
    // Opacity is the reverse of transparency: 0.25 gives 0.75, and a negative value counts as
    // fully opaque.
    const MeshInstance inst{model, glm::vec4(color, 1.0f - std::max(transparency, 0.0f)), glm::vec4(emission, 0.0f), scenery};
    if (transparency > 0.0f) batch.transparent.push_back(inst);
    else if (casts) batch.opaque.push_back(inst);
    else nonCasters.push_back(inst);
}

// A floor layer's box from above, where it lies along the axes: x and z from `low` to `high`.
struct FloorRect {
    glm::vec2 low, high;
    float bottom, top;
};

std::optional<FloorRect> floorRect(const glm::mat4& m) {
    if (!isFloorLayer(m) || std::abs(m[0].z) > 1e-4f * std::abs(m[0].x) || std::abs(m[2].x) > 1e-4f * std::abs(m[2].z)) return std::nullopt;
    const glm::vec2 half(0.5f * std::abs(m[0].x), 0.5f * std::abs(m[2].z));
    const glm::vec2 c(m[3].x, m[3].z);
    const float up = 0.5f * std::abs(m[1].y);
    return FloorRect{c - half, c + half, m[3].y - up, m[3].y + up};
}

// The floor without what a higher layer covers: a box layer with another opaque layer over it
// (its top higher) inside its edges (the plaza on the ground, the lawn on the plaza) is drawn as the strips round
// the largest such one. They reach a little under it, so no seam opens at its edge.
void cutFloorUnderLayers(InstanceBatch& boxes) {
    std::vector<FloorRect> rects;
    for (const MeshInstance& i : boxes.opaque) {
        if (std::optional<FloorRect> r = floorRect(i.model)) rects.push_back(*r);
    }
    if (rects.size() < 2) return;
    std::vector<MeshInstance> cut;
    std::size_t casters = 0;
    for (std::size_t k = 0; k < boxes.opaque.size(); ++k) {
        const MeshInstance& i = boxes.opaque[k];
        const std::optional<FloorRect> under = floorRect(i.model);
        const FloorRect* hole = nullptr;
        if (under) {
            for (const FloorRect& r : rects) {
                const bool inside = glm::all(glm::greaterThan(r.low, under->low)) && glm::all(glm::lessThan(r.high, under->high));
                const bool onTop = r.top > under->top + 1e-4f;  // it hides the layer from above
                const auto area = [](const FloorRect& f) { return (f.high.x - f.low.x) * (f.high.y - f.low.y); };
                if (inside && onTop && (hole == nullptr || area(r) > area(*hole))) hole = &r;
            }
        }
        const std::size_t before = cut.size();
        if (hole == nullptr) {
            cut.push_back(i);
        } else {
            const glm::vec2 margin = glm::min(glm::vec2(0.5f), (hole->high - hole->low) * 0.1f);
            const glm::vec2 lo = hole->low + margin, hi = hole->high - margin;
            const glm::vec2 L = under->low, H = under->high;
            const std::array<std::pair<glm::vec2, glm::vec2>, 4> strips{{
                {{L.x, L.y}, {H.x, lo.y}},    // south
                {{L.x, hi.y}, {H.x, H.y}},    // north
                {{L.x, lo.y}, {lo.x, hi.y}},  // west
                {{hi.x, lo.y}, {H.x, hi.y}},  // east
            }};
            for (const auto& [a, b] : strips) {
                if (b.x <= a.x || b.y <= a.y) continue;
                MeshInstance strip = i;
                strip.model[0] = {b.x - a.x, 0, 0, 0};
                strip.model[2] = {0, 0, b.y - a.y, 0};
                strip.model[3] = {0.5f * (a.x + b.x), i.model[3].y, 0.5f * (a.y + b.y), 1};
                cut.push_back(strip);
            }
        }
        if (k < boxes.casters) casters += cut.size() - before;
    }
    boxes.opaque.swap(cut);
    boxes.casters = casters;
}

void gatherMeshes(RenderList& list, FrameScene& frame) {
    std::array<std::vector<MeshInstance>, kMeshShapeCount> nonCasters;
    const bool detail = list.detail();
    for (MeshRenderer* m : list.meshes()) {
        if (m->detail && !detail) continue;
        const std::optional<MeshShape> shape = m->shape();
        if (!shape) continue;
        const auto i = static_cast<std::size_t>(*shape);
        // A flat layer on the floor is fixed scenery too: the minimap keeps it in its city layer (should one
        // move after all, the layer's fingerprint sees it and draws the layer again).
        const glm::mat4 model = m->modelMatrix();
        addInstance(frame.batches[i], nonCasters[i], model, m->color, m->emission, m->transparency, m->castShadows,
                    m->scenery || isFlatLayer(model));
    }
    std::vector<const BoxSetRenderer*> merged, solids;
    for (BoxSetRenderer* r : list.boxSets()) {
        if (r->detail && !detail) continue;
        Ref<StaticBoxSet> set = r->getComponent<StaticBoxSet>();
        const std::optional<MeshShape> shape = meshShapeNamed(r->mesh);
        if (!set || !shape) continue;
        if (mergesIntoStaticBatch(*r)) {
            merged.push_back(r);
            continue;
        }
        if (*shape == MeshShape::Box && r->transparency <= 0.0f) solids.push_back(r);
        const auto boxIndex = static_cast<std::size_t>(*shape);
        const glm::mat4 toWorld = r->transform().localToWorld();
        for (std::size_t b = 0; b < set->centers.size(); ++b) {
            const glm::vec3 size = b < set->sizes.size() ? set->sizes[b] : glm::vec3(1.0f);
            const glm::vec3 turn = b < set->rotations.size() ? set->rotations[b] : glm::vec3(0.0f);
            glm::mat4 model = glm::translate(toWorld, set->centers[b]);
            if (turn != glm::vec3(0.0f)) model *= glm::mat4_cast(eulerToQuat(turn));
            model = glm::scale(model, size);
            addInstance(frame.batches[boxIndex], nonCasters[boxIndex], model, r->colorOf(b), r->emission, r->transparency,
                        r->castShadows, /*scenery=*/true);
        }
    }
    for (std::size_t i = 0; i < frame.batches.size(); ++i) {
        InstanceBatch& batch = frame.batches[i];
        batch.casters = batch.opaque.size();
        batch.opaque.insert(batch.opaque.end(), nonCasters[i].begin(), nonCasters[i].end());
        sortFarToNear(batch.transparent, frame.view.position);
    }
    cutFloorUnderLayers(frame.batch(MeshShape::Box));
    frame.staticBatch = list.staticBatches().get(merged, solids);
}

void gatherEnvironment(World& world, RenderList& list, FrameScene& frame) {
    // The first light and, below, the first fog are used; further ones are ignored.
    if (std::vector<DirectionalLight*> lights = list.lights(); !lights.empty()) {
        const DirectionalLight& l = *lights.front();
        frame.light = {l.direction(), l.color * l.intensity, l.ambient, l.shadows, l.shadowDistance};
    }
    if (std::vector<Fog*> fogs = list.fogs(); !fogs.empty()) {
        const Fog& f = *fogs.front();
        frame.fog = {FogMode::Linear, f.start, f.end, 0.0f, f.color};
    }
    // The gradient of the world's sky material, else the one that names none.
    const std::string& material = world.sky().name;
    const SkyGradient* chosen = nullptr;
    for (const SkyGradient* s : list.skies()) {
        // A gradient that names the world's material ends the search, while the first unnamed one
        // is merely remembered, since a match may still follow.
        if (s->material.name == material && !material.empty()) {
            chosen = s;
            break;
        }
        if (s->material.name.empty() && chosen == nullptr) chosen = s;
    }
    if (chosen != nullptr) frame.sky = {chosen->top, chosen->horizon, chosen->bottom};
}

void gatherEffects(RenderList& list, FrameScene& frame) {
    for (const Effect* e : list.effects()) {
        if (!e->detail || list.detail()) e->collect(frame.billboards);
    }
    const glm::vec3 eye = frame.view.position;
    // Blended smoke far to near, then every additive flash (their order does not matter).
    std::stable_sort(frame.billboards.begin(), frame.billboards.end(), [&](const Billboard& a, const Billboard& b) {
        if (a.additive != b.additive) return !a.additive;
        // Two additive billboards compare as equal and keep their gathered order; answering true
        // both ways round would break the strict ordering the sort needs.
        if (a.additive) return false;
        return glm::dot(a.center - eye, a.center - eye) > glm::dot(b.center - eye, b.center - eye);
    });
}

}  // namespace

bool isFlatLayer(const glm::mat4& m) {
    const float across = glm::length(glm::vec3(m[0])), up = glm::length(glm::vec3(m[1])), along = glm::length(glm::vec3(m[2]));
    const bool level = std::abs(m[1].y) > 0.999f * up;  // its height straight up
    return level && std::max(across, along) >= kFloorLayerWidth && up < 0.01f * std::min(across, along);
}

bool isFloorLayer(const glm::mat4& m) {
    const float across = glm::length(glm::vec3(m[0])), up = glm::length(glm::vec3(m[1])), along = glm::length(glm::vec3(m[2]));
    const bool level = std::abs(m[1].y) > 0.999f * up;  // its height straight up
    return level && std::min(across, along) >= kFloorLayerWidth && up < 0.01f * std::min(across, along);
}

FrameScene gatherFrame(World& world, glm::ivec2 pixels) {
    FrameScene frame;
    if (Camera* camera = mainCamera(world)) {
        // Must come before projection(), which takes the aspect ratio from pixelSize: 1920 by 1080
        // gives about 1.78.
        camera->pixelSize = glm::vec2(pixels);
        frame.hasCamera = true;
        frame.view = {camera->view(), camera->projection(), camera->transform().position(), camera->transform().forward(),
                      camera->farClip};
    }
    RenderList& list = RenderList::of(world);
    gatherEnvironment(world, list, frame);
    gatherMeshes(list, frame);
    gatherEffects(list, frame);
    if (std::vector<MinimapView*> maps = list.minimaps(); !maps.empty()) {
        // As with the light, the first minimap view wins; its pixel count is held between 16 and
        // 2048.
        const MinimapView& m = *maps.front();
        frame.minimap = MinimapSetup{m.transform().position(), m.extent, std::clamp(m.pixels, 16, 2048), m.background};
    }
    return frame;
}

}  // namespace iron
