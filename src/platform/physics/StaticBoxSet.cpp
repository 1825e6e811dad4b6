/*
 * Keeps a list of boxes and tells the physics world when they need rebuilding. Editing the lists
 * does not reach the physics world by itself: enabling the component or calling refresh() does.
 */
#include "platform/physics/StaticBoxSet.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace iron {

// With 3 centres but 1 size, sizes is first padded to 3, so the new size lands at index 3 beside
// its centre. Surplus entries are cut off in the same way.
void StaticBoxSet::addBox(const glm::vec3& center, const glm::vec3& size, const glm::vec3& eulerDegrees) {
    // Keep the three lists the same length so a box's size and turn stay its own.
    sizes.resize(centers.size(), glm::vec3(1.0f));
    rotations.resize(centers.size(), glm::vec3(0.0f));
    centers.push_back(center);
    sizes.push_back(size);
    rotations.push_back(eulerDegrees);
}

void StaticBoxSet::refresh() {
    // While disabled there is nothing to rebuild; onEnable() sends the notice later.
    if (live_) PhysicsWorld::of(world()).objectChanged(objectRef());
}

void StaticBoxSet::onEnable() {
    live_ = true;
    PhysicsWorld::of(world()).objectChanged(objectRef());
}

void StaticBoxSet::onDisable() {
    live_ = false;
    if (PhysicsWorld* p = PhysicsWorld::find(world())) p->objectChanged(objectRef());
}

void StaticBoxSet::onDestroy() {
    if (PhysicsWorld* p = PhysicsWorld::find(world())) p->objectChanged(objectRef());
}

void StaticBoxSet::describe(TypeBuilder<StaticBoxSet>& t) {
    t.name("StaticBoxSet")
        .field("centers", &StaticBoxSet::centers)
        .field("sizes", &StaticBoxSet::sizes)
        .field("rotations", &StaticBoxSet::rotations)
        .computed("boxCount", [](const StaticBoxSet& s) { return static_cast<int>(s.boxCount()); })
        .computed("inWorld", [](const StaticBoxSet& s) { return s.inWorld(); })
        .method("refresh", &StaticBoxSet::refresh);
}

}  // namespace iron
