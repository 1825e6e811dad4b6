#pragma once
// A collider (Collider.h) shaped as a ball of `radius`.

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace iron {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ShapeDesc shape(const glm::vec3& scale) const override;
    static void describe(TypeBuilder<SphereCollider>& t);
};

}  // namespace iron
