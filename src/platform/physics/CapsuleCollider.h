#pragma once
// A collider (Collider.h) shaped as a capsule of `radius` and end-to-end `height` along
// `direction` (0 x, 1 y, 2 z).

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace iron {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    ShapeDesc shape(const glm::vec3& scale) const override;
    static void describe(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace iron
