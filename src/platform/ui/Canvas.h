#pragma once
// The root of a widget tree: scales its reference resolution to the screen. The scale blends
// between fitting the width (match 0) and the height (match 1) on a logarithmic scale, so a
// screen twice as wide and half as tall keeps the scale of 1 at match 0.5.

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"

namespace iron {

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    // Below this usable size, in reference pixels (narrower or shorter: a larger interface scale,
    // an odd window), the widgets' CompactPlacements apply. Zero never.
    glm::vec2 compactBelow{0.0f};
    // The largest interface scale this canvas takes (a screen that cannot hold more); zero: any.
    float maxInterfaceScale = 0.0f;

    static void describe(TypeBuilder<Canvas>& t);
};

}  // namespace iron
