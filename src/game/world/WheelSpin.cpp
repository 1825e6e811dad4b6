#include "game/world/WheelSpin.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/World.h"
#include "platform/packages/BikeController.h"
#include "platform/packages/CarController.h"

namespace ironshift {

namespace {
constexpr float kDegrees = 57.2957795f;
// Farther than this in one frame is a jump (the form was placed somewhere), not a roll.
constexpr float kJump = 5.0f;

bool isWheel(const std::string& name) {
    return name.rfind("Wheel", 0) == 0 || name == "FrontWheel" || name == "RearWheel";
}
}  // namespace

void WheelSpin::onStart() {
    wheels_.clear();
    for (const iron::ObjectRef& child : transform().children()) {
        if (child && isWheel(child->name())) wheels_.push_back({child, child->transform().localPosition().z > 0.05f});
    }
    started_ = false;
    steeringFrom_ = {};
    steeringComponents_ = 0;
    car_ = {};
    bike_ = {};
}

void WheelSpin::findSteering() {
    // The controllers are looked up again only when the model moves to another parent or the
    // parent's components change: every traffic car asks each frame, and its road has neither.
    const iron::ObjectRef parent = transform().parent();
    const iron::SceneObject* owner = parent.get();
    const std::size_t components = owner != nullptr ? owner->components().size() : 0;
    if (parent == steeringFrom_ && components == steeringComponents_) return;
    steeringFrom_ = parent;
    steeringComponents_ = components;
    car_ = owner != nullptr ? owner->getComponent<iron::CarController>() : iron::Ref<iron::CarController>{};
    bike_ = owner != nullptr ? owner->getComponent<iron::BikeController>() : iron::Ref<iron::BikeController>{};
}

void WheelSpin::onFrame() {
    const iron::Transform& t = transform();
    // Every traffic car runs this each frame: one walk up the parents gives both the position and
    // the scale.
    const iron::Transform::Placement placed = t.placement();
    const glm::vec3 at = placed.position;
    const glm::vec3 forward = t.forward();
    const float dt = time().deltaTime;
    if (started_ && dt > 0.0f) {
        const glm::vec3 moved = at - last_;
        if (glm::length(moved) < kJump) {
            const float scale = std::max(1e-3f, glm::length(glm::vec3(placed.localToWorld[0])));
            rolled_ = std::fmod(rolled_ + glm::dot(moved, forward) / (radius * scale) * kDegrees, 360.0f);
        }
        float target = 0.0f;
        findSteering();
        if (const iron::CarController* car = car_.get()) {
            target = car->steering();
        } else if (const iron::BikeController* bike = bike_.get()) {
            target = bike->steering();
        } else {
            // Signed turn about world up since the last frame, degrees a second.
            const glm::vec2 a(lastForward_.x, lastForward_.z), b(forward.x, forward.z);
            const float turn = std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b)) * kDegrees / dt;
            target = -turn * turnToSteer;
        }
        target = std::clamp(target, -maxSteer, maxSteer);
        // Eased, so a turn does not snap the wheels round.
        steer_ += (target - steer_) * std::min(1.0f, dt * 10.0f);
    }
    last_ = at;
    lastForward_ = forward;
    started_ = true;
    const glm::quat roll = glm::angleAxis(glm::radians(rolled_), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat turned = glm::angleAxis(glm::radians(steer_), glm::vec3(0.0f, 1.0f, 0.0f)) * roll;
    for (const Wheel& w : wheels_) {
        if (iron::SceneObject* o = w.joint.get()) o->transform().setLocalRotation(w.front ? turned : roll);
    }
}

void WheelSpin::describe(iron::TypeBuilder<WheelSpin>& t) {
    t.name("WheelSpin")
        .field("radius", &WheelSpin::radius)
        .field("maxSteer", &WheelSpin::maxSteer)
        .field("turnToSteer", &WheelSpin::turnToSteer)
        .computed("rolled", [](const WheelSpin& w) { return w.rolled(); })
        .computed("steer", [](const WheelSpin& w) { return w.steer(); });
}

}  // namespace ironshift
