#pragma once
// The placement of a rect in its parent's rect (see above): what a RectTransform holds, and what
// a CompactPlacement holds in its place on a compact canvas.

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"

namespace iron {

struct RectPlacement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Names the placement's fields on a component type that carries one.
    template <class T>
    static void describeFields(TypeBuilder<T>& t) {
        t.field("anchorMin", &RectPlacement::anchorMin)
            .field("anchorMax", &RectPlacement::anchorMax)
            .field("pivot", &RectPlacement::pivot)
            .field("anchoredPosition", &RectPlacement::anchoredPosition)
            .field("sizeDelta", &RectPlacement::sizeDelta);
    }
};

}  // namespace iron
