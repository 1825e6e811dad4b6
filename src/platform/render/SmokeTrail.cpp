/*
 * Drops smoke puffs along the path an object covers and turns them into billboards. onFrame
 * removes expired puffs and adds new ones, measuring from `last_`, the point up to which the path
 * has been filled; collect only reads them, deriving size, height and opacity from their age.
 */
#include "platform/render/SmokeTrail.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace iron {

void SmokeTrail::onEnable() {
    puffs_.clear();
    // Makes the next frame merely record the position, so no smoke bridges the way covered while
    // disabled.
    started_ = false;
    Effect::onEnable();
}

void SmokeTrail::onFrame() {
    Effect::onFrame();
    const glm::vec3 at = transform().position();
    const float now = age();
    std::erase_if(puffs_, [&](const Puff& p) { return now - p.born >= life; });
    if (!started_) {
        last_ = at;
        started_ = true;
        return;
    }
    // The floor keeps a zero or negative spacing from breaking the division below.
    const float step = std::max(spacing, 0.05f);
    const glm::vec3 moved = at - last_;
    const float length = glm::length(moved);
    // A long jump (the object was placed elsewhere) starts the trail afresh.
    if (length > step * 64.0f) {
        last_ = at;
        return;
    }
    // With step 0.8 and 2 metres moved, count is 2: puffs at 0.8 and 1.6, and `last_` advances by
    // 1.6. The remaining 0.4 counts towards the next frame, so spacing holds at any frame rate.
    // Without movement count is 0 and nothing divides by the zero length.
    const int count = static_cast<int>(length / step);
    for (int i = 1; i <= count; ++i) puffs_.push_back({last_ + moved * (static_cast<float>(i) * step / length), now});
    if (count > 0) last_ += moved * (static_cast<float>(count) * step / length);
}

void SmokeTrail::collect(std::vector<Billboard>& out) const {
    const float now = age();
    for (const Puff& p : puffs_) {
        // Runs from 0 at birth to 1 at the end of life. Halfway, a puff of size 0.6 is 0.78
        // across, has risen 0.3 and has opacity 0.275.
        const float k = std::clamp((now - p.born) / std::max(life, 1e-3f), 0.0f, 1.0f);
        out.push_back({p.at + glm::vec3(0.0f, 0.6f * k, 0.0f), glm::vec2(puffSize * (0.6f + 1.4f * k)), glm::vec4(smokeColor, 0.55f * (1.0f - k)),
                       false, false});
    }
    // The glow is added even when there are no puffs, 0.6 behind the object's position.
    out.push_back({transform().position() - transform().forward() * 0.6f, glm::vec2(glowSize), glm::vec4(glowColor, 0.9f), true, false});
}

void SmokeTrail::describe(TypeBuilder<SmokeTrail>& t) {
    t.name("SmokeTrail")
        .field("spacing", &SmokeTrail::spacing)
        .field("life", &SmokeTrail::life)
        .field("puffSize", &SmokeTrail::puffSize)
        .field("smokeColor", &SmokeTrail::smokeColor)
        .field("glowColor", &SmokeTrail::glowColor)
        .field("glowSize", &SmokeTrail::glowSize)
        .field("detail", &SmokeTrail::detail);
}

}  // namespace iron
