#include "game/world/WheelSpin.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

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
}

void WheelSpin::onFrame() {
    const iron::Transform& t = transform();
    const glm::vec3 at = t.position();
    const glm::vec3 forward = t.forward();
    const float dt = time().deltaTime;
    if (started_ && dt > 0.0f) {
        const glm::vec3 moved = at - last_;
        if (glm::length(moved) < kJump) {
            const float scale = std::max(1e-3f, glm::length(glm::vec3(t.localToWorld()[0])));
            rolled_ = std::fmod(rolled_ + glm::dot(moved, forward) / (radius * scale) * kDegrees, 360.0f);
        }
        float target = 0.0f;
        const iron::ObjectRef parent = t.parent();
        iron::Ref<iron::CarController> car;
        iron::Ref<iron::BikeController> bike;
        if (parent) {
            car = parent->getComponent<iron::CarController>();
            bike = parent->getComponent<iron::BikeController>();
        }
        if (car) {
            target = car->steering();
        } else if (bike) {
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
