#include "platform/render/Lighting.h"

#include <algorithm>

#include "platform/core/MathConventions.h"
#include "platform/core/Transform.h"

namespace iron {

glm::vec3 DirectionalLight::direction() const { return glm::normalize(transform().rotation() * kForward); }

void DirectionalLight::describe(TypeBuilder<DirectionalLight>& t) {
    t.name("DirectionalLight")
        .field("color", &DirectionalLight::color)
        .field("intensity", &DirectionalLight::intensity)
        .field("ambient", &DirectionalLight::ambient)
        .field("shadows", &DirectionalLight::shadows)
        .field("shadowDistance", &DirectionalLight::shadowDistance);
}

float Fog::amount(float distance) const {
    if (end <= start) return distance >= end ? 1.0f : 0.0f;
    return std::clamp((distance - start) / (end - start), 0.0f, 1.0f);
}

void Fog::describe(TypeBuilder<Fog>& t) {
    t.name("Fog").field("color", &Fog::color).field("start", &Fog::start).field("end", &Fog::end);
}

glm::vec3 SkyGradient::colorToward(const glm::vec3& direction) const {
    const float len = glm::length(direction);
    const float up = len > 0.0f ? direction.y / len : 0.0f;
    // Above the horizon the blend eases out so most of the sky reads as its top colour; below it
    // the ground colour comes in quickly, as the horizon haze gives way to the ground.
    if (up >= 0.0f) return glm::mix(horizon, top, std::sqrt(up));
    return glm::mix(horizon, bottom, std::min(1.0f, -up * 4.0f));
}

void SkyGradient::describe(TypeBuilder<SkyGradient>& t) {
    t.name("SkyGradient")
        .field("material", &SkyGradient::material)
        .field("top", &SkyGradient::top)
        .field("horizon", &SkyGradient::horizon)
        .field("bottom", &SkyGradient::bottom);
}

void MinimapView::describe(TypeBuilder<MinimapView>& t) {
    t.name("MinimapView")
        .field("extent", &MinimapView::extent)
        .field("pixels", &MinimapView::pixels)
        .field("background", &MinimapView::background);
}

}  // namespace iron
