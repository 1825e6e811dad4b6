#pragma once
// What a drawn surface looks like: a lit colour, light it gives off itself, and how much of what
// lies behind shows through. Components that draw carry these three fields under the same names.

#include <glm/glm.hpp>

#include "platform/core/TypeRegistry.h"

namespace iron {

struct Surface {
    glm::vec3 color{0.8f};      // base colour, lit by the sun and the ambient light
    glm::vec3 emission{0.0f};   // added after lighting; neither shadow nor darkness dims it
    float transparency = 0.0f;  // 0 opaque ... 1 invisible
};

// Registers a component's `color`, `emission` and `transparency` editor fields.
template <class C>
void surfaceFields(TypeBuilder<C>& t) {
    t.field("color", &C::color).field("emission", &C::emission).field("transparency", &C::transparency);
}

}  // namespace iron
