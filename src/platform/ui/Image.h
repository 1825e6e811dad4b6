#pragma once
// An on-screen image: a sprite, a tint and a fill amount (radial or bar fills read it).

#include <glm/glm.hpp>

#include "platform/core/World.h"

namespace iron {

class Image : public Component {
public:
    Sprite sprite;
    glm::vec4 color{1.0f};
    float fillAmount = 1.0f;

    void setFillAmount(float amount);

    static void describe(TypeBuilder<Image>& t);
};

}  // namespace iron
