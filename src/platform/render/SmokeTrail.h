#pragma once
// A trail left by a moving object (a rocket): a hot glow at its tail and puffs of smoke dropped
// every `spacing` metres along its path, each swelling and thinning out over `life` seconds.

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Effects.h"

namespace iron {

class SmokeTrail : public Effect {
public:
    float spacing = 0.8f;  // metres between puffs
    float life = 0.8f;     // seconds a puff lasts
    float puffSize = 0.6f;
    glm::vec3 smokeColor{0.75f, 0.74f, 0.72f};
    glm::vec3 glowColor{1.0f, 0.6f, 0.2f};
    float glowSize = 0.9f;

    void onEnable();
    void onFrame();
    void collect(std::vector<Billboard>& out) const override;
    static void describe(TypeBuilder<SmokeTrail>& t);

    // Puffs showing now.
    std::size_t puffCount() const { return puffs_.size(); }

private:
    struct Puff {
        glm::vec3 at;
        float born;
    };
    std::vector<Puff> puffs_;
    glm::vec3 last_{0.0f};
    bool started_ = false;
};

}  // namespace iron
