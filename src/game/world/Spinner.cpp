/*
 * Adds a small turn to the local rotation each frame; multiplying on the right keeps the axis in
 * the object's own space.
 */
#include "game/world/Spinner.h"
#include "platform/core/World.h"

#include <glm/gtc/quaternion.hpp>

namespace ironshift {

void Spinner::onFrame() {
    // A near-zero axis has no direction to normalize, so the rotation is left alone.
    if (glm::length(axis) < 1e-6f) return;
    iron::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(speed * time().deltaTime), glm::normalize(axis)));
}

void Spinner::describe(iron::TypeBuilder<Spinner>& t) {
    t.name("Spinner").field("axis", &Spinner::axis).field("speed", &Spinner::speed);
}

}  // namespace ironshift
