#pragma once
// What a contact handler is told about the other side of a trigger or collision contact.

#include <glm/glm.hpp>

#include "platform/core/Handle.h"

namespace iron {

struct Contact {
    ObjectRef other;              // the object on the other side
    glm::vec3 point{0.0f};        // a contact point in world space
    glm::vec3 normal{0.0f};       // the contact normal, pointing towards this object
    float relativeSpeed = 0.0f;   // closing speed along the normal at the moment of contact
};

}  // namespace iron
