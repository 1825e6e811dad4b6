/*
 * Works out every flake afresh from its index and the effect's age, keeping no state per flake.
 * onFrame notes the point the snow surrounds; collect wraps the flakes round that point, so it
 * relies on onFrame having run first.
 */
#include "platform/render/SnowFall.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameScene.h"

namespace iron {

namespace {
// A fixed scatter in [0, 1) per flake and channel.
float scatter(int index, int channel) {
    const float v = std::sin(static_cast<float>(index) * 12.9898f + static_cast<float>(channel) * 78.233f) * 43758.547f;
    return v - std::floor(v);
}
// `world` moved by whole box widths to lie within half a box of `centre`.
float wrap(float world, float centre, float box) { return centre + (world - centre) - box * std::round((world - centre) / box); }
}  // namespace

void SnowFall::onFrame() {
    Effect::onFrame();
    if (Camera* camera = mainCamera(world())) around_ = camera->transform().position();
    else around_ = transform().position();
}

void SnowFall::collect(std::vector<Billboard>& out) const {
    // A zero height would make fmod return NaN, and a zero extent would divide by zero in wrap.
    if (flakes <= 0 || extent <= 0.0f || height <= 0.0f) return;
    const float t = age();
    // With height 24, a camera at y 30 gives a box from 21.6 to 45.6; at y 2 the bottom stops at
    // 0.
    const float bottom = std::max(0.0f, around_.y - height * 0.35f);
    for (int i = 0; i < flakes; ++i) {
        const float speed = fallSpeed * (0.7f + 0.6f * scatter(i, 3));
        // The remainder sends a flake that reaches the bottom back to the top.
        const float fallen = std::fmod(scatter(i, 1) * height + t * speed, height);
        const float sway = 0.4f * std::sin(t * 1.3f + scatter(i, 4) * 6.2831853f);
        const float x = wrap(scatter(i, 0) * extent * 8.0f + sway, around_.x, extent);
        const float z = wrap(scatter(i, 2) * extent * 8.0f, around_.z, extent);
        out.push_back({{x, bottom + height - fallen, z}, glm::vec2(flakeSize), color, false, false});
    }
}

void SnowFall::describe(TypeBuilder<SnowFall>& t) {
    t.name("SnowFall")
        .field("flakes", &SnowFall::flakes)
        .field("extent", &SnowFall::extent)
        .field("height", &SnowFall::height)
        .field("fallSpeed", &SnowFall::fallSpeed)
        .field("flakeSize", &SnowFall::flakeSize)
        .field("color", &SnowFall::color)
        .field("detail", &SnowFall::detail);
}

}  // namespace iron
