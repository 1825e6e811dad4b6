/*
 * Chases a target from behind: each late frame reads the target's transform, eases a stored
 * heading and the camera's position towards where they belong, then aims the camera. placed_
 * decides between easing and jumping; enabling or snap() clears it, so the next late frame jumps.
 */
#include "platform/packages/BikeCamera.h"

#include <cmath>

#include "platform/core/MathConventions.h"
#include "platform/core/World.h"

namespace iron {

void BikeCamera::onEnable() { placed_ = false; }

void BikeCamera::snap() { placed_ = false; }

void BikeCamera::onLateFrame() {
    const float dt = time().deltaTime;
    if (!placed_) follow(1.0f, 1.0f);
    else follow(clamp01(followSpeed * dt), clamp01(turnSpeed * dt));
}

void BikeCamera::follow(float positionShare, float turnShare) {
    const SceneObject* bike = target.get();
    // placed_ stays as it was without a target, so a camera still waiting for its first one jumps
    // when it appears.
    if (bike == nullptr) return;
    const Transform& b = bike->transform();
    const glm::vec3 forward = b.forward();
    const float wanted = glm::degrees(std::atan2(forward.x, forward.z));
    heading_ = placed_ ? lerpAngle(heading_, wanted, turnShare) : wanted;
    const glm::vec3 behind = eulerToQuat({0.0f, heading_, 0.0f}) * kForward;
    const glm::vec3 goal = b.position() - behind * distance + kUp * height;
    Transform& t = transform();
    t.setPosition(placed_ ? glm::mix(t.position(), goal, positionShare) : goal);
    t.lookAt(b.position() + kUp * lookHeight);
    placed_ = true;
}

void BikeCamera::describe(TypeBuilder<BikeCamera>& t) {
    t.name("BikeCamera")
        .field("target", &BikeCamera::target)
        .field("distance", &BikeCamera::distance)
        .field("height", &BikeCamera::height)
        .field("lookHeight", &BikeCamera::lookHeight)
        .field("followSpeed", &BikeCamera::followSpeed)
        .field("turnSpeed", &BikeCamera::turnSpeed)
        .method("snap", &BikeCamera::snap);
}

}  // namespace iron
