#pragma once
// Everything one frame draws, gathered from the world into plain values: the camera's matrices,
// the light, fog and sky, the mesh instances batched by shape, the effects' billboards and the
// minimap's view. The GL side only uploads and draws this, so what a frame holds is tested
// headless.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticBatch.h"

namespace iron {

class World;

struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};     // rgb, opacity
    glm::vec4 emission{0.0f};  // rgb, unused
    // Fixed scenery (a box set's box, a scenery mesh): the minimap draws it once into its city
    // layer. The GPU reads the fields above only.
    bool scenery = false;
};

// One shape's instances: opaque ones that cast shadows first (the shadow pass draws the first
// `casters`), then opaque ones that do not; transparent ones sorted far to near.
struct InstanceBatch {
    std::vector<MeshInstance> opaque;
    std::size_t casters = 0;
    std::vector<MeshInstance> transparent;
};

struct ViewSetup {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    float farClip = 1000.0f;
};

struct LightSetup {
    glm::vec3 direction{-0.35f, -0.8f, 0.48f};  // the way the light travels, unit length
    glm::vec3 color{1.0f};                      // colour times intensity
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};
    bool shadows = true;
    float shadowDistance = 80.0f;
};

enum class FogMode { None, Linear, Exponential };

struct FogSetup {
    FogMode mode = FogMode::None;
    float start = 0.0f, end = 0.0f;  // linear
    float density = 0.0f;            // exponential, per metre
    glm::vec3 color{0.7f};
};

struct SkySetup {
    glm::vec3 top{0.25f, 0.45f, 0.8f};
    glm::vec3 horizon{0.75f, 0.85f, 0.95f};
    glm::vec3 bottom{0.45f, 0.45f, 0.45f};
};

struct MinimapSetup {
    glm::vec3 center{0.0f};
    float extent = 120.0f;
    int pixels = 256;
    glm::vec3 background{0.1f};
};

struct FrameScene {
    bool hasCamera = false;  // without a camera only the sky's horizon colour fills the frame
    ViewSetup view;
    LightSetup light;
    FogSetup fog;
    SkySetup sky;
    std::array<InstanceBatch, kMeshShapeCount> batches;  // by MeshShape
    // The fixed detail merged into one mesh (null without any): drawn in the camera's pass only,
    // casting no shadow and left off the minimap.
    std::shared_ptr<StaticBatch> staticBatch;
    std::vector<Billboard> billboards;     // blended ones far to near, then additive ones
    std::optional<MinimapSetup> minimap;

    InstanceBatch& batch(MeshShape s) { return batches[static_cast<std::size_t>(s)]; }
    const InstanceBatch& batch(MeshShape s) const { return batches[static_cast<std::size_t>(s)]; }
};

// A wide flat layer of the floor (ground, street, plaza, lawn): level, at least kFloorLayerWidth
// across both ways and under 1 % of that tall. The 3D view draws these after what stands on them,
// the minimap keeps them in its city layer.
inline constexpr float kFloorLayerWidth = 20.0f;
bool isFloorLayer(const glm::mat4& model);
// A flat layer on the floor at least kFloorLayerWidth long one way (a street, a floor layer),
// under 1 % of its narrower side tall: fixed scenery the minimap keeps in its city layer, over
// what stands on the floor.
bool isFlatLayer(const glm::mat4& model);

// Gathers the frame for a view of `pixels`; the camera's pixel size follows it, so
// Camera::worldToScreen names the pixels this frame fills.
FrameScene gatherFrame(World& world, glm::ivec2 pixels);

}  // namespace iron
