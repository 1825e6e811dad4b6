/*
 * Keeps the object above the one it follows and looking straight down, once per late frame, and
 * leaves it where it is when there is nothing to follow.
 */
#include "platform/packages/MapController.h"

#include <cmath>

#include "platform/core/MathConventions.h"
#include "platform/core/World.h"

namespace iron {

void MapController::onLateFrame() {
    const SceneObject* f = followed.get();
    if (f == nullptr) return;
    const Transform& target = f->transform();
    float heading = 0.0f;
    if (rotateWithFollowed) {
        const glm::vec3 forward = target.forward();
        // Measured from +z towards +x: forward (1, 0, 0) gives 90 and (0, 0, 1) gives 0. The y
        // part is ignored, so pitch does not tilt the map.
        heading = glm::degrees(std::atan2(forward.x, forward.z));
    }
    // Pitching 90 degrees turns forward to straight down; the map's up is then the heading.
    transform().setPositionAndRotation(target.position() + kUp * height, eulerToQuat({90.0f, heading, 0.0f}));
}

void MapController::describe(TypeBuilder<MapController>& t) {
    t.name("MapController")
        .field("followed", &MapController::followed)
        .field("height", &MapController::height)
        .field("rotateWithFollowed", &MapController::rotateWithFollowed)
        .method("setFollowed", &MapController::setFollowed);
}

}  // namespace iron
