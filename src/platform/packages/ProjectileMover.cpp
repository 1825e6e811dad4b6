/*
 * Moves projectiles along their forward axis each physics step, after a steer() hook has had its
 * chance to turn them. The base hook does nothing; the homing one turns towards the centre of a
 * live target, found from its colliders, else its meshes, else its position.
 */
#include "platform/packages/HomingMover.h"
#include "platform/packages/ProjectileMover.h"
#include "platform/packages/StraightMover.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/MathConventions.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace iron {

namespace {

// The bounds of the meshes in `o`'s tree (active parts only), grown by each box's corners.
void growByMeshes(const SceneObject& o, glm::vec3& low, glm::vec3& high, bool& any) {
    if (!o.activeInHierarchy()) return;
    for (const Ref<MeshRenderer>& m : o.getComponents<MeshRenderer>()) {
        const glm::mat4 model = m->modelMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of `corner` pick the signs of x, y and z: corner 5 is (0.5, -0.5,
            // 0.5). The first corner seeds both bounds, so the zeros the caller starts with never
            // stretch the box to the world's origin.
            const glm::vec3 unit{(corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f};
            const glm::vec3 p{model * glm::vec4(unit, 1.0f)};
            low = any ? glm::min(low, p) : p;
            high = any ? glm::max(high, p) : p;
            any = true;
        }
    }
    for (const ObjectRef& child : o.transform().children()) {
        if (const SceneObject* c = child.get()) growByMeshes(*c, low, high, any);
    }
}

}  // namespace

glm::vec3 bodyCentre(const SceneObject& target) {
    const Transform& t = target.transform();
    glm::vec3 sum{0.0f};
    int solids = 0;
    for (const Ref<Collider>& c : target.getComponents<Collider>()) {
        // Triggers and disabled colliders don't count, so a wide trigger zone cannot pull the aim
        // away from the solid body. Only the target's own colliders are averaged, whereas the mesh
        // fallback walks its children too.
        if (c->isTrigger || !c->enabled()) continue;
        sum += t.transformPoint(c->center);
        ++solids;
    }
    if (solids > 0) return sum / static_cast<float>(solids);
    glm::vec3 low{0.0f}, high{0.0f};
    bool any = false;
    growByMeshes(target, low, high, any);
    return any ? (low + high) * 0.5f : t.position();
}

// Gives an empty reference for a target that is gone or inactive, so callers need a single test.
ObjectRef ProjectileMover::liveTarget() const {
    const SceneObject* t = Target.get();
    return t != nullptr && t->activeInHierarchy() ? Target : ObjectRef{};
}

void ProjectileMover::onStart() {
    // A LifeTime of 0 or less schedules no removal here.
    if (LifeTime > 0.0f) world().destroy(objectRef(), LifeTime);
}

void ProjectileMover::steer(float) {}

void ProjectileMover::onPhysicsStep() {
    const float dt = time().deltaTime;
    steer(dt);
    // Steering has already happened, so a shot with zero speed can still turn; its body's velocity
    // is left as it was.
    if (Speed == 0.0f) return;
    Transform& t = transform();
    const glm::vec3 velocity = t.forward() * Speed;
    const Ref<RigidBody> body = getComponent<RigidBody>();
    // A dynamic body gets a velocity and the simulation moves it; a kinematic one, or an object
    // with no body in the world, is moved by hand for this step.
    if (body && body->inWorld() && !body->isKinematic) body->setVelocity(velocity);
    else t.translate(velocity * dt, Space::World);
}

void HomingMover::steer(float dt) {
    const ObjectRef target = liveTarget();
    if (!target) return;
    Transform& t = transform();
    const glm::vec3 to = bodyCentre(*target) - t.position();
    const float distance = glm::length(to);
    // Too close to have a direction: dividing by such a distance would give a meaningless one, so
    // the heading is kept.
    if (distance < 1e-4f) return;
    const glm::quat now = t.rotation();
    const glm::quat wanted = lookRotation(to / distance, kUp);
    const float angle = glm::degrees(glm::angle(glm::normalize(wanted * glm::inverse(now))));
    const float most = std::max(TurnRate, 0.0f) * dt;
    // The share of the remaining angle this step may cover. At TurnRate 120 and dt 0.02 the limit
    // is 2.4 degrees, so 60 degrees off gives 0.04; within the limit it turns all the way. A
    // negative TurnRate counts as 0.
    const float share = angle <= most || angle < 1e-3f ? 1.0f : most / angle;
    t.setRotation(glm::slerp(now, wanted, share));
}

void StraightMover::describe(TypeBuilder<StraightMover>& t) {
    t.name("StraightMover")
        .field("Speed", &StraightMover::Speed)
        .field("LifeTime", &StraightMover::LifeTime)
        .field("Owner", &StraightMover::Owner)
        .field("Target", &StraightMover::Target);
}

void HomingMover::describe(TypeBuilder<HomingMover>& t) {
    t.name("HomingMover")
        .field("Speed", &HomingMover::Speed)
        .field("LifeTime", &HomingMover::LifeTime)
        .field("Owner", &HomingMover::Owner)
        .field("Target", &HomingMover::Target)
        .field("TurnRate", &HomingMover::TurnRate);
}

}  // namespace iron
