#pragma once
// A flash at the muzzle for a moment after each shot (`play()`, or enabling the object).

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Effect.h"

namespace iron {

class MuzzleFlash : public Effect {
public:
    glm::vec3 color{1.0f, 0.85f, 0.5f};
    float size = 1.2f;
    float duration = 0.08f;

    void collect(std::vector<Billboard>& out) const override;
    static void describe(TypeBuilder<MuzzleFlash>& t);
};

}  // namespace iron
