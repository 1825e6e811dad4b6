#pragma once
// The scene's light, fog and sky. The sun shines along its object's forward axis (+z turned by
// the object's rotation); fog blends towards its colour between two distances from the camera;
// a sky gradient paints the background for one sky material.

#include <glm/glm.hpp>

#include "platform/core/Asset.h"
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

// Linear fog: none nearer than `start`, all fog colour from `end` on.
class Fog : public Drawable {
public:
    glm::vec3 color{0.7f, 0.75f, 0.8f};
    float start = 60.0f;
    float end = 400.0f;

    // How much fog covers a point `distance` metres from the camera, 0 ... 1.
    float amount(float distance) const;

    static void describe(TypeBuilder<Fog>& t);
};

// The sky drawn for one sky material: `top` straight up, `horizon` at eye level, `bottom` below.
// The world's sky names the material (the scene's "sky", or what the game sets); a gradient with
// no material is the one drawn when no other matches.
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

// A small top-down view of the scene around its object, rendered into a texture the minimap
// widget shows. `extent` metres fit across the texture; the view looks straight down.
class MinimapView : public Drawable {
public:
    float extent = 120.0f;
    int pixels = 256;
    glm::vec3 background{0.1f, 0.12f, 0.1f};

    static void describe(TypeBuilder<MinimapView>& t);
};

}  // namespace iron
