#pragma once
// The scene's sun: it shines along its object's forward axis (+z turned by the object's rotation).

#include <glm/glm.hpp>

#include "platform/render/RenderList.h"

namespace iron {

class DirectionalLight : public Drawable {
public:
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};  // light that reaches surfaces in shadow
    bool shadows = true;
    float shadowDistance = 80.0f;  // how far around the camera shadows are cast, metres

    // The way the light travels (unit length).
    glm::vec3 direction() const;

    static void describe(TypeBuilder<DirectionalLight>& t);
};

}  // namespace iron
