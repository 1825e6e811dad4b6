#pragma once
// Linear fog: none nearer than `start`, all fog colour from `end` on.

#include <glm/glm.hpp>

#include "platform/render/RenderList.h"

namespace iron {

class Fog : public Drawable {
public:
    glm::vec3 color{0.7f, 0.75f, 0.8f};
    float start = 60.0f;
    float end = 400.0f;

    // How much fog covers a point `distance` metres from the camera, 0 ... 1.
    float amount(float distance) const;

    static void describe(TypeBuilder<Fog>& t);
};

}  // namespace iron
