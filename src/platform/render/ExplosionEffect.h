#pragma once
// A bright flash that swells and fades, then smoke puffs that drift outwards and up and thin out.

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Effect.h"

namespace iron {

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

}  // namespace iron
