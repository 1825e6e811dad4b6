#pragma once
// A small top-down view of the scene around its object, rendered into a texture the minimap
// widget shows. `extent` metres fit across the texture; the view looks straight down.

#include <glm/glm.hpp>

#include "platform/render/RenderList.h"

namespace iron {

class MinimapView : public Drawable {
public:
    float extent = 120.0f;
    int pixels = 256;
    glm::vec3 background{0.1f, 0.12f, 0.1f};

    static void describe(TypeBuilder<MinimapView>& t);
};

}  // namespace iron
