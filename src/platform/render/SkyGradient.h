#pragma once
// The sky drawn for one sky material: `top` straight up, `horizon` at eye level, `bottom` below.
// The world's sky names the material (the scene's "sky", or what the game sets); a gradient with
// no material is the one drawn when no other matches.

#include <glm/glm.hpp>

#include "platform/core/Asset.h"
#include "platform/render/RenderList.h"

namespace iron {

class SkyGradient : public Drawable {
public:
    Material material;
    glm::vec3 top{0.25f, 0.45f, 0.8f};
    glm::vec3 horizon{0.75f, 0.85f, 0.95f};
    glm::vec3 bottom{0.45f, 0.45f, 0.45f};

    // The sky's colour looking along `direction` (world space, any length).
    glm::vec3 colorToward(const glm::vec3& direction) const;

    static void describe(TypeBuilder<SkyGradient>& t);
};

}  // namespace iron
