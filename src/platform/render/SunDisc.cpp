/*
 * Puts the sun's two billboards a fixed distance from the camera: onFrame settles the position and
 * whether there is one, and collect reads only those results, so it must come after.
 */
#include "platform/render/SunDisc.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameScene.h"
#include "platform/render/Lighting.h"

namespace iron {

void SunDisc::onFrame() {
    Effect::onFrame();
    const Ref<DirectionalLight> light = getComponent<DirectionalLight>();
    Camera* camera = mainCamera(world());
    placed_ = light && camera != nullptr;
    // The direction is the way the light travels, hence the minus: light shining straight down
    // puts the disc overhead.
    if (placed_) at_ = camera->transform().position() - light->direction() * distance;
}

void SunDisc::collect(std::vector<Billboard>& out) const {
    if (!placed_) return;
    // Size 60 and glow 4 make this halo 240 m wide.
    out.push_back({at_, glm::vec2(size * glow), glm::vec4(color, 0.35f), true, false});
    out.push_back({at_, glm::vec2(size), glm::vec4(glm::mix(color, glm::vec3(1.0f), 0.5f), 1.0f), true, false});
}

void SunDisc::describe(TypeBuilder<SunDisc>& t) {
    t.name("SunDisc")
        .field("distance", &SunDisc::distance)
        .field("size", &SunDisc::size)
        .field("color", &SunDisc::color)
        .field("glow", &SunDisc::glow)
        .field("detail", &SunDisc::detail);
}

}  // namespace iron
