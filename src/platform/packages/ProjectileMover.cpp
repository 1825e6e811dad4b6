#include "platform/packages/ProjectileMover.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/MathConventions.h"
#include "platform/physics/RigidBody.h"

namespace iron {

ObjectRef ProjectileMover::liveTarget() const {
    const SceneObject* t = Target.get();
    return t != nullptr && t->activeInHierarchy() ? Target : ObjectRef{};
}

void ProjectileMover::onStart() {
    if (LifeTime > 0.0f) world().destroy(objectRef(), LifeTime);
}

void ProjectileMover::steer(float) {}

void ProjectileMover::onPhysicsStep() {
    const float dt = time().deltaTime;
    steer(dt);
    if (Speed == 0.0f) return;
    Transform& t = transform();
    const glm::vec3 velocity = t.forward() * Speed;
    const Ref<RigidBody> body = getComponent<RigidBody>();
    if (body && body->inWorld() && !body->isKinematic) body->setVelocity(velocity);
    else t.translate(velocity * dt, Space::World);
}

void HomingMover::steer(float dt) {
    const ObjectRef target = liveTarget();
    if (!target) return;
    Transform& t = transform();
    const glm::vec3 to = target->transform().position() - t.position();
    const float distance = glm::length(to);
    if (distance < 1e-4f) return;
    const glm::quat now = t.rotation();
    const glm::quat wanted = lookRotation(to / distance, kUp);
    const float angle = glm::degrees(glm::angle(glm::normalize(wanted * glm::inverse(now))));
    const float most = std::max(TurnRate, 0.0f) * dt;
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
