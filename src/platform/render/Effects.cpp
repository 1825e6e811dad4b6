/*
 * Turns an effect's age into billboards. onFrame adds the frame's game time to the age, and each
 * collect works out positions, sizes and colours from that age and the effect's fields, keeping
 * nothing between calls; the same age and fields at the same place therefore give the same
 * picture. ExplosionEffect layers flash, smoke, fire and sparks, each with its own time span,
 * while HologramBeam has no end and shows for as long as it is collected.
 */
#include "platform/render/Effects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace iron {

namespace {
constexpr float kPi = 3.14159265f;
// Spreads puffs evenly round the circle without a random draw, so every explosion looks alike
// and a replay shows the same frames.
constexpr float kGoldenAngle = 2.39996323f;

float unitClamp(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void Effect::onEnable() {
    age_ = 0.0f;
    Drawable::onEnable();
}

void Effect::onFrame() { age_ += world().time().deltaTime; }

void ExplosionEffect::collect(std::vector<Billboard>& out) const {
    const float t = age();
    // Ends the fire and sparks too, even when fireTime is longer. A zero duration also leaves
    // here, so t / duration below has a divisor above zero.
    if (t >= duration) return;
    const glm::vec3 at = transform().position();
    if (flashTime > 0.0f && t < flashTime) {
        const float k = t / flashTime;
        // Swells fast, fades as it grows.
        const float size = flashSize * (0.4f + 0.6f * std::sqrt(k));
        // A quarter of the way through, k = 0.25 gives 0.4 + 0.6 * 0.5 = 0.7 of flashSize at
        // opacity 0.75.
        out.push_back({at, glm::vec2(size), glm::vec4(flashColor, 1.0f - k), true, false});
    }
    const float life = unitClamp(t / duration);
    // Halfway through its life the smoke has already covered 1 - 0.25 = 0.75 of its way.
    const float drift = 1.0f - (1.0f - life) * (1.0f - life);  // eases out
    for (int i = 0; i < puffs; ++i) {
        const float angle = static_cast<float>(i) * kGoldenAngle;
        // i % 3 puts the puffs on three rings, at 0.6, 0.8 and 1.0 of the spread.
        const float reach = spread * (0.6f + 0.4f * static_cast<float>(i % 3) / 2.0f) * drift;
        const glm::vec3 offset(std::cos(angle) * reach, rise * drift * (0.7f + 0.3f * std::sin(angle)), std::sin(angle) * reach);
        const float size = puffSize * (0.5f + 0.8f * drift);
        // Smoke comes in while the flash lasts, then thins to nothing; the floor under flashTime
        // keeps a zero from dividing.
        const float opacity = 0.8f * (1.0f - life) * unitClamp(t / std::max(flashTime, 1e-3f));
        out.push_back({at + offset, glm::vec2(size), glm::vec4(smokeColor, opacity), false, false});
    }
    if (fireTime > 0.0f && t < fireTime) {
        // Low in the smoke, flickering by a fixed pattern, shrinking as the fire dies down.
        const float left = 1.0f - t / fireTime;
        for (int i = 0; i < flames; ++i) {
            const float angle = static_cast<float>(i) * kGoldenAngle;
            // Stays between 0.6 and 1.0; the 1.7 step per flame keeps neighbours out of phase.
            const float flicker = 0.8f + 0.2f * std::sin(t * 23.0f + static_cast<float>(i) * 1.7f);
            const float reach = spread * 0.35f * (0.4f + 0.6f * static_cast<float>(i % 3) / 2.0f);
            const glm::vec3 offset(std::cos(angle) * reach, flameSize * 0.3f + rise * 0.25f * drift, std::sin(angle) * reach);
            const glm::vec3 colour = glm::mix(glm::vec3(1.0f, 0.85f, 0.4f), fireColor, 1.0f - left);
            out.push_back({at + offset, glm::vec2(flameSize * flicker * (0.5f + 0.5f * left)), glm::vec4(colour, left), true, false});
        }
    }
    const float sparkLife = std::min(duration, 1.0f);
    if (t < sparkLife) {
        for (int i = 0; i < sparks; ++i) {
            const float angle = static_cast<float>(i) * kGoldenAngle + 0.5f;
            // For i = 0 to 4 the remainder runs 0, 2, 4, 1, 3, so neighbouring sparks get unlike
            // climbs: 0.5, 0.75, 1.0, 0.625, 0.875.
            const float up = 0.5f + 0.5f * static_cast<float>((i * 7) % 5) / 4.0f;
            // The steeper a spark climbs, the less it goes outwards: at up = 1 and speed 9 it
            // leaves at 9 up and 4.5 out.
            const glm::vec3 v(std::cos(angle) * sparkSpeed * (1.0f - up * 0.5f), sparkSpeed * up, std::sin(angle) * sparkSpeed * (1.0f - up * 0.5f));
            // Worked out from the launch in one step, with half of 9.8 metres per second squared
            // as the fall, so the frame rate does not change the path.
            glm::vec3 p = at + v * t + glm::vec3(0.0f, -4.9f * t * t, 0.0f);
            p.y = std::max(p.y, 0.1f);
            out.push_back({p, glm::vec2(0.35f), glm::vec4(1.0f, 0.7f, 0.3f, 1.0f - t / sparkLife), true, false});
        }
    }
}

void ExplosionEffect::describe(TypeBuilder<ExplosionEffect>& t) {
    t.name("ExplosionEffect")
        .field("duration", &ExplosionEffect::duration)
        .field("flashColor", &ExplosionEffect::flashColor)
        .field("flashSize", &ExplosionEffect::flashSize)
        .field("flashTime", &ExplosionEffect::flashTime)
        .field("smokeColor", &ExplosionEffect::smokeColor)
        .field("puffs", &ExplosionEffect::puffs)
        .field("puffSize", &ExplosionEffect::puffSize)
        .field("spread", &ExplosionEffect::spread)
        .field("rise", &ExplosionEffect::rise)
        .field("flames", &ExplosionEffect::flames)
        .field("flameSize", &ExplosionEffect::flameSize)
        .field("fireTime", &ExplosionEffect::fireTime)
        .field("fireColor", &ExplosionEffect::fireColor)
        .field("sparks", &ExplosionEffect::sparks)
        .field("sparkSpeed", &ExplosionEffect::sparkSpeed)
        .field("detail", &ExplosionEffect::detail)
        .computed("age", [](const ExplosionEffect& e) { return e.age(); })
        .method("play", &ExplosionEffect::play);
}

void MuzzleFlash::collect(std::vector<Billboard>& out) const {
    const float t = age();
    if (t >= duration) return;
    const float k = duration > 0.0f ? t / duration : 1.0f;
    // Shrinks towards 0.7 of its size while it fades out.
    out.push_back({transform().position(), glm::vec2(size * (1.0f - 0.3f * k)), glm::vec4(color, 1.0f - k), true, false});
}

void MuzzleFlash::describe(TypeBuilder<MuzzleFlash>& t) {
    t.name("MuzzleFlash")
        .field("color", &MuzzleFlash::color)
        .field("size", &MuzzleFlash::size)
        .field("duration", &MuzzleFlash::duration)
        .field("detail", &MuzzleFlash::detail)
        .computed("age", [](const MuzzleFlash& e) { return e.age(); })
        .method("play", &MuzzleFlash::play);
}

void HologramBeam::collect(std::vector<Billboard>& out) const {
    // Swings between 0.5 and 1.0, so a pulsing beam dims to half but does not go out.
    const float wave = pulse > 0.0f ? 0.75f + 0.25f * std::sin(age() * pulse * 2.0f * kPi) : 1.0f;
    const glm::vec3 base = transform().position();
    // Billboards are placed by their centre, so half the height puts the beam's foot at the
    // object.
    const glm::vec3 mid = base + glm::vec3(0.0f, height * 0.5f, 0.0f);
    // A wide soft glow with a brighter core.
    out.push_back({mid, glm::vec2(radius * 2.0f, height), glm::vec4(color, opacity * 0.5f * wave), true, true});
    out.push_back({mid, glm::vec2(radius * 0.8f, height), glm::vec4(color, opacity * wave), true, true});
}

void HologramBeam::describe(TypeBuilder<HologramBeam>& t) {
    t.name("HologramBeam")
        .field("color", &HologramBeam::color)
        .field("radius", &HologramBeam::radius)
        .field("height", &HologramBeam::height)
        .field("opacity", &HologramBeam::opacity)
        .field("pulse", &HologramBeam::pulse)
        .field("detail", &HologramBeam::detail)
        .computed("age", [](const HologramBeam& e) { return e.age(); })
        .method("play", &HologramBeam::play);
}

}  // namespace iron
