#include "platform/packages/BikeController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathConventions.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace iron {

// The bike's tuning when a scene leaves it out.
constexpr VehicleTuning kBikeTuning{
    .maxEngineForce = 3000.0f,
    .brakeForce = 6000.0f,
    .maxSpeed = 140.0f,
    .maxReverseSpeed = 12.0f,
    .reverseDelay = 0.5f,
    .coastBrake = 0.05f,
    .maxSteerAngle = 30.0f,
    .steerSpeed = 120.0f,
    .wheelRadius = 0.35f,
    .wheelHeight = 0.4f,
    .suspensionRestLength = 0.35f,
    .suspensionStiffness = 40.0f,
    .suspensionDamping = 2.3f,
    .suspensionCompression = 4.4f,
    .frictionSlip = 3.0f,
};

BikeController::BikeController() : VehicleController(kBikeTuning) {}

VehicleSetup BikeController::setup() const {
    VehicleSetup s = suspension();
    s.rollInfluence = 0.0f;  // the bike's roll is ours (keepUpright), not the tyres'
    s.wheels = {
        {{0.0f, wheelHeight, frontWheel}, wheelRadius, true},
        {{0.0f, wheelHeight, rearWheel}, wheelRadius, false},
    };
    return s;
}

void BikeController::onPhysicsStep() {
    RigidBody* body = stepBody();
    if (body == nullptr) return;
    const float dt = time().deltaTime;
    const DriveWish wish = input_.read(world().input(), useInput);
    const DriveForces f = driveStep(wish, *body, dt, currentSpeed_);
    const glm::vec3 forward = transform().forward();
    PhysicsWorld& physics = PhysicsWorld::of(world());
    // The wheels steer, hold the road sideways and carry the springs; drive and brakes push at
    // the centre of mass, since a push at the tyre, below it, stands a bike on its back wheel
    // (or its front one) long before it would tip a car.
    physics.driveWheel(vehicle_, 0, 0.0f, 0.0f, steering_);
    physics.driveWheel(vehicle_, 1, 0.0f, 0.0f, 0.0f);
    if (physics.vehicleState(vehicle_).wheelsInContact > 0) {
        glm::vec3 ahead{forward.x, 0.0f, forward.z};
        if (glm::length(ahead) > 1e-4f) ahead = glm::normalize(ahead);
        float push = f.engine;
        const float brake = wish.handbrake ? brakeForce * 0.5f : f.brake;
        if (brake > 0.0f && dt > 0.0f) {
            // Never more than stops it within this step: a brake does not drive backwards.
            const float along = currentSpeed_ / 3.6f;
            const float stop = std::abs(along) * body->mass / dt;
            push -= std::copysign(std::min(brake, stop), along);
        }
        if (push != 0.0f) body->addForce(ahead * push);
    }
    keepUpright(*body, maxSteerAngle > 0.0f ? steering_ / maxSteerAngle : 0.0f, dt);
}

void BikeController::keepUpright(RigidBody& body, float steerShare, float dt) {
    // Two wheels in a line hold nothing up: each step the bike keeps its heading and pitch from
    // the simulation and takes its roll from the lean we want, and loses any spin about its
    // length.
    const float speedShare = std::clamp(std::abs(currentSpeed_) / std::max(leanFullSpeed, 1.0f), 0.0f, 1.0f);
    const float wanted = -steerShare * maxLeanAngle * speedShare;
    lean_ = moveTowards(lean_, wanted, leanSpeed * dt);

    Transform& t = transform();
    const glm::vec3 forward = t.forward();
    const float heading = glm::degrees(std::atan2(forward.x, forward.z));
    const float pitch = -glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    t.setRotation(eulerToQuat({pitch, heading, lean_}));

    const glm::vec3 spin = body.angularVelocity();
    const glm::vec3 along = t.forward();
    body.setAngularVelocity(spin - glm::dot(spin, along) * along);
}

void BikeController::onLateFrame() {
    if (!frontWheelModel && !rearWheelModel) return;
    const VehicleState state = wheelState();
    placeWheelModel(state, 0, frontWheelModel);
    placeWheelModel(state, 1, rearWheelModel);
}

void BikeController::describe(TypeBuilder<BikeController>& t) {
    t.name("BikeController")
        .field("useInput", &BikeController::useInput);
    describeDrive(t);
    t.field("maxLeanAngle", &BikeController::maxLeanAngle)
        .field("leanSpeed", &BikeController::leanSpeed)
        .field("leanFullSpeed", &BikeController::leanFullSpeed)
        .field("wheelRadius", &BikeController::wheelRadius)
        .field("frontWheel", &BikeController::frontWheel)
        .field("rearWheel", &BikeController::rearWheel)
        .field("wheelHeight", &BikeController::wheelHeight);
    describeSuspension(t);
    t.field("frontWheelModel", &BikeController::frontWheelModel)
        .field("rearWheelModel", &BikeController::rearWheelModel)
        .computed("currentSpeed", [](const BikeController& b) { return b.currentSpeed(); })
        .computed("lean", [](const BikeController& b) { return b.lean(); })
        .computed("steering", [](const BikeController& b) { return b.steering(); });
    describePedals(t);
}

}  // namespace iron
