#pragma once
// A glowing column that rises `height` metres from its object and pulses while it is enabled.

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Effect.h"

namespace iron {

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
