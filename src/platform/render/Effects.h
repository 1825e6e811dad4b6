#pragma once
// Short-lived effects drawn as camera-facing billboards: an explosion's flash and smoke puffs, a
// muzzle flash, the transformation hologram's beam. Each effect plays from when it is enabled (or
// from `play()`), on game time, and says which billboards it shows at its current age; the
// renderer draws them after the scene, additive ones adding light, the others blended over it.

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderList.h"

namespace iron {

struct Billboard {
    glm::vec3 center{0.0f};  // world space
    glm::vec2 size{1.0f};    // width and height, metres
    glm::vec4 color{1.0f};   // colour and opacity
    bool additive = true;    // adds light (a flash); otherwise blended over the scene (smoke)
    bool upright = false;    // keeps world up and only turns about it (a beam), else faces the camera
};

class Effect : public Drawable {
public:
    // Seconds since the effect began.
    float age() const { return age_; }
    // Starts the effect again from its beginning.
    void play() { age_ = 0.0f; }
    // Appends what shows now.
    virtual void collect(std::vector<Billboard>& out) const = 0;

    // Part of the fuller look (RenderList::setDetail): left out when that is switched off.
    bool detail = false;

    void onEnable();
    void onFrame();

private:
    float age_ = 0.0f;
};

// A bright flash that swells and fades, then smoke puffs that drift outwards and up and thin out.
class ExplosionEffect : public Effect {
public:
    float duration = 2.0f;
    glm::vec3 flashColor{1.0f, 0.75f, 0.35f};
    float flashSize = 6.0f;
    float flashTime = 0.3f;
    glm::vec3 smokeColor{0.3f, 0.28f, 0.26f};
    int puffs = 8;
    float puffSize = 3.0f;
    float spread = 3.0f;  // how far the puffs travel outwards, metres
    float rise = 2.5f;    // how far they climb, metres
    // Flames that lick up through the smoke and die down over `fireTime`, and sparks of debris
    // thrown up and out that fall back under gravity; none unless set.
    int flames = 0;
    float flameSize = 2.0f;
    float fireTime = 1.2f;
    glm::vec3 fireColor{1.0f, 0.45f, 0.08f};
    int sparks = 0;
    float sparkSpeed = 9.0f;  // metres per second as they leave

    void collect(std::vector<Billboard>& out) const override;
    static void describe(TypeBuilder<ExplosionEffect>& t);
};

// A flash at the muzzle for a moment after each shot (`play()`, or enabling the object).
class MuzzleFlash : public Effect {
public:
    glm::vec3 color{1.0f, 0.85f, 0.5f};
    float size = 1.2f;
    float duration = 0.08f;

    void collect(std::vector<Billboard>& out) const override;
    static void describe(TypeBuilder<MuzzleFlash>& t);
};

// A glowing column that rises `height` metres from its object and pulses while it is enabled.
class HologramBeam : public Effect {
public:
    glm::vec3 color{0.3f, 0.85f, 1.0f};
    float radius = 1.5f;
    float height = 8.0f;
    float opacity = 0.6f;
    float pulse = 2.0f;  // pulses per second; 0 keeps it steady

    void collect(std::vector<Billboard>& out) const override;
    static void describe(TypeBuilder<HologramBeam>& t);
};

}  // namespace iron
