#pragma once
// A collider (Collider.h) shaped as a box of `size` (edge lengths).

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace iron {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
    ShapeDesc shape(const glm::vec3& scale) const override;
    static void describe(TypeBuilder<BoxCollider>& t);
};

}  // namespace iron
