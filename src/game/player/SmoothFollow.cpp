#include "game/player/SmoothFollow.h"

#include <algorithm>

#include "platform/core/MathConventions.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace ironshift {

namespace {
// The camera keeps this far from walls and roofs.
constexpr float kClearance = 0.5f;
// Rate (per second) at which a pulled-in camera eases back out once the way is clear.
constexpr float kEaseOutRate = 2.0f;
// Closer than this to its place, the camera is back there.
constexpr float kSettled = 0.02f;
}  // namespace

void SmoothFollow::onLateFrame() {
    if (!target) return;
    const iron::Transform& followed = target->transform();
    const float dt = time().deltaTime;

    const float wantedHeading = followed.eulerAngles().y + X;
    const float wantedHeight = followed.position().y + height;

    iron::Transform& camera = transform();
    // While the camera stands pulled in where this step put it, the follow eases on from the place
    // it would have had, so keeping out of a wall changes nothing in how it swings and rises.
    const bool pulledHere = pulledIn_ && camera.position() == placed_;
    const float fromHeading = pulledHere ? followHeading_ : camera.eulerAngles().y;
    const float fromHeight = pulledHere ? followHeight_ : camera.position().y;
    // Only heading and height are eased; the distance applies at once.
    const float heading = iron::lerpAngle(fromHeading, wantedHeading, rotationDamping * dt);
    const float currentHeight = iron::lerp(fromHeight, wantedHeight, heightDamping * dt);

    const glm::quat turn = iron::eulerToQuat({0.0f, heading, 0.0f});
    glm::vec3 position = followed.position() - turn * iron::kForward * distance;
    position.y = currentHeight;
    camera.setPosition(keepOutOfScenery(followed.position(), position, dt));
    camera.lookAt(followed.position());
    followHeading_ = heading;
    followHeight_ = currentHeight;
    placed_ = camera.position();
}

glm::vec3 SmoothFollow::keepOutOfScenery(glm::vec3 focus, glm::vec3 place, float dt) {
    const glm::vec3 way = place - focus;
    const float full = glm::length(way);
    if (!(full > kSettled)) {
        pulledIn_ = false;
        return place;
    }
    float clear = full;
    if (iron::PhysicsWorld* physics = iron::PhysicsWorld::find(world())) {
        if (const auto hit = physics->sphereCast(focus, way, kClearance, full, {true, {}})) clear = hit->distance;
    }
    if (!pulledIn_) reach_ = full;
    if (clear < reach_) reach_ = clear;  // in to the first hit at once
    else reach_ += (clear - reach_) * std::clamp(kEaseOutRate * dt, 0.0f, 1.0f);
    pulledIn_ = reach_ < full - kSettled;
    return pulledIn_ ? focus + way / full * reach_ : place;
}

void SmoothFollow::CameraSwitch(iron::ObjectRef setcam, float setdistance, float setheight) {
    target = setcam;
    distance = setdistance;
    height = setheight;
}

void SmoothFollow::player_cams() { CameraSwitch(playercam, 0.0f, 0.0f); }

void SmoothFollow::player_cams1() { CameraSwitch(playercam1, 9.0f, 3.0f); }

void SmoothFollow::Truck_Cam_rotation() { CameraSwitch(truck_camrotation, 4.52f, 1.79f); }

void SmoothFollow::describe(iron::TypeBuilder<SmoothFollow>& t) {
    t.name("SmoothFollow")
        .field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("heightDamping", &SmoothFollow::heightDamping)
        .field("rotationDamping", &SmoothFollow::rotationDamping)
        .field("X", &SmoothFollow::X)
        .field("truck_camrotation", &SmoothFollow::truck_camrotation)
        .field("playercam", &SmoothFollow::playercam)
        .field("playercam1", &SmoothFollow::playercam1)
        .state("pulledIn", &SmoothFollow::pulledIn_)
        .method("player_cams", &SmoothFollow::player_cams)
        .method("player_cams1", &SmoothFollow::player_cams1)
        .method("Truck_Cam_rotation", &SmoothFollow::Truck_Cam_rotation);
}

}  // namespace ironshift
