#pragma once
// An on-screen image: a sprite, a tint and a fill amount (radial or bar fills read it). Without a
// sprite it is a plain coloured panel.

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"

namespace iron {

// How the fill amount shows: not at all, as a bar growing from the left or from the bottom, or as a
// pie growing clockwise from the top.
enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Component {
public:
    Sprite sprite;
    glm::vec4 color{1.0f};
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = true;  // panels stop touches from reaching widgets under them
    bool crop = false;          // fills the rect at the sprite's own aspect, cutting off what falls outside

    void setFillAmount(float amount);

    static void describe(TypeBuilder<Image>& t);
};

}  // namespace iron
