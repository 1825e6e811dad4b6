/*
 * Copies what one frame shows out of the world into a FrameScene. gatherFrame takes the camera
 * first, because later steps sort by the eye position it stores, then fills in light, fog and sky,
 * the mesh batches, the billboards and the minimap. Where the world has no such object,
 * FrameScene's defaults stand; without a camera the distances are measured from the origin.
 */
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

void gatherMeshes(RenderList& list, FrameScene& frame) {
    // One list per shape, indexed like frame.batches.
    std::array<std::vector<MeshInstance>, kMeshShapeCount> nonCasters;
    const bool detail = list.detail();
    for (MeshRenderer* m : list.meshes()) {
        if (m->detail && !detail) continue;
        const std::optional<MeshShape> shape = m->shape();
        if (!shape) continue;
        const auto i = static_cast<std::size_t>(*shape);
        addInstance(frame.batches[i], nonCasters[i], m->modelMatrix(), m->color, m->emission, m->transparency, m->castShadows,
                    m->scenery);
    }
    for (BoxSetRenderer* r : list.boxSets()) {
        if (r->detail && !detail) continue;
        Ref<StaticBoxSet> set = r->getComponent<StaticBoxSet>();
        const std::optional<MeshShape> shape = meshShapeNamed(r->mesh);
        if (!set || !shape) continue;
        const auto boxIndex = static_cast<std::size_t>(*shape);
        const glm::mat4 toWorld = r->transform().localToWorld();
        // The centers set how many boxes there are; a box past the end of sizes or rotations gets
        // size 1 or no turn.
        for (std::size_t b = 0; b < set->centers.size(); ++b) {
            const glm::vec3 size = b < set->sizes.size() ? set->sizes[b] : glm::vec3(1.0f);
            const glm::vec3 turn = b < set->rotations.size() ? set->rotations[b] : glm::vec3(0.0f);
            // Built as translate, turn, scale, so the size applies along the box's own axes before
            // it is turned and moved; another order would skew or shift the box.
            glm::mat4 model = glm::translate(toWorld, set->centers[b]);
            if (turn != glm::vec3(0.0f)) model *= glm::mat4_cast(eulerToQuat(turn));
            model = glm::scale(model, size);
            addInstance(frame.batches[boxIndex], nonCasters[boxIndex], model, r->colorOf(b), r->emission, r->transparency,
                        r->castShadows, /*scenery=*/true);
        }
    }
    for (std::size_t i = 0; i < frame.batches.size(); ++i) {
        InstanceBatch& batch = frame.batches[i];
        // Has to be read before the non-casters are appended, or the shadow pass would draw them
        // as well.
        batch.casters = batch.opaque.size();
        batch.opaque.insert(batch.opaque.end(), nonCasters[i].begin(), nonCasters[i].end());
        sortFarToNear(batch.transparent, frame.view.position);
    }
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
