#pragma once
// The immediate-mode overlay that components draw on in their overlay handler (lock-on markers,
// labels). Coordinates are pixels with the origin at the top left.

#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/Asset.h"

namespace iron {

class Overlay {
public:
    virtual ~Overlay() = default;
    // Draws a sprite into a rectangle (position of its top left corner, size).
    virtual void drawTexture(glm::vec2 topLeft, glm::vec2 size, const Sprite& sprite) = 0;
    // Draws a text label into a rectangle.
    virtual void drawLabel(glm::vec2 topLeft, glm::vec2 size, std::string_view text) = 0;
    // The drawable area in pixels.
    virtual glm::vec2 screenSize() const = 0;
    // The pixel size of a sprite's texture (markers are drawn at their own size).
    virtual glm::vec2 textureSize(const Sprite& sprite) const = 0;
};

}  // namespace iron
