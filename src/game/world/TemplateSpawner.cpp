/*
 * Spawns copies of the prefab under its own object at load. Given points are carried from the
 * spawner's space into the world, each copy's heading added to the spawner's rotation; without
 * points, a single copy takes the spawner's own placement.
 */
#include "game/world/TemplateSpawner.h"

#include "platform/core/MathConventions.h"
#include "platform/core/World.h"

namespace ironshift {

void TemplateSpawner::onLoad() {
    iron::Transform& here = transform();
    if (points.empty()) {
        world().spawn(prefab, here.position(), here.rotation(), object().ref());
        return;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Headings beyond the last point go unused.
        const float heading = i < headings.size() ? headings[i] : 0.0f;
        const glm::vec3 at = here.transformPoint(points[i]);
        world().spawn(prefab, at, here.rotation() * iron::eulerToQuat({0.0f, heading, 0.0f}), object().ref());
    }
}

void TemplateSpawner::describe(iron::TypeBuilder<TemplateSpawner>& t) {
    t.name("TemplateSpawner")
        .field("prefab", &TemplateSpawner::prefab)
        .field("points", &TemplateSpawner::points)
        .field("headings", &TemplateSpawner::headings);
}

}  // namespace ironshift
