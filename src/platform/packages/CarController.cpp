#include "platform/packages/CarController.h"

#include <algorithm>

#include "platform/core/MathConventions.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace iron {

VehicleSetup CarController::setup() const {
    VehicleSetup s;
    s.suspensionRestLength = suspensionRestLength;
    s.suspensionStiffness = suspensionStiffness;
    s.suspensionDamping = suspensionDamping;
    s.suspensionCompression = suspensionCompression;
    s.frictionSlip = frictionSlip;
    s.rollInfluence = rollInfluence;
    s.wheels = {
        {{-halfTrack, wheelHeight, frontAxle}, wheelRadius, true},
        {{halfTrack, wheelHeight, frontAxle}, wheelRadius, true},
        {{-halfTrack, wheelHeight, rearAxle}, wheelRadius, false},
        {{halfTrack, wheelHeight, rearAxle}, wheelRadius, false},
    };
    return s;
}

DriveLimits CarController::limits() const {
    return {maxEngineForce, brakeForce, maxSpeed, maxReverseSpeed, reverseDelay, coastBrake};
}

void CarController::onDisable() {
    PhysicsWorld::dropVehicle(world(), vehicle_);
    // A pedal held while the car went away must not drive it when it comes back.
    input_.clear();
    standing_ = 0.0f;
}

void CarController::onPhysicsStep() {
    const Ref<RigidBody> body = getComponent<RigidBody>();
    if (!body || !body->inWorld()) return;
    PhysicsWorld& physics = PhysicsWorld::of(world());
    if (!physics.keepVehicle(vehicle_, *body, [this] { return setup(); })) return;
    const float dt = time().deltaTime;
    DriveWish wish;
    if (canControl) {
        wish = input_.read(world().input(), useInput);
        if (wish.drive == 0.0f) wish.drive = std::clamp(cruise, -1.0f, 1.0f);
    }
    drive_ = wish.drive;
    speed_ = glm::dot(body->velocity(), transform().forward()) * 3.6f;
    const DriveForces f = resolveDrive(wish.drive, speed_, dt, limits(), standing_);
    steering_ = moveTowards(steering_, wish.steer * maxSteerAngle, steerSpeed * dt);
    for (int i = 0; i < 4; ++i) {
        const bool rear = i >= 2;
        const float brake = wish.handbrake && rear ? brakeForce * 0.5f : f.brake * 0.25f;
        physics.driveWheel(vehicle_, i, f.engine * 0.25f, brake, rear ? 0.0f : steering_);
    }
}

int CarController::wheelsOnGround() const {
    PhysicsWorld* p = PhysicsWorld::find(world());
    return p != nullptr ? p->vehicleState(vehicle_).wheelsInContact : 0;
}

void CarController::onLateFrame() {
    if (wheels.empty()) return;
    PhysicsWorld* p = PhysicsWorld::find(world());
    if (p == nullptr) return;
    const VehicleState state = p->vehicleState(vehicle_);
    for (std::size_t i = 0; i < wheels.size() && i < state.wheels.size(); ++i) {
        if (SceneObject* w = wheels[i].get())
            w->transform().setPositionAndRotation(state.wheels[i].position, state.wheels[i].rotation);
    }
}

void CarController::describe(TypeBuilder<CarController>& t) {
    t.name("CarController")
        .field("canControl", &CarController::canControl)
        .field("useInput", &CarController::useInput)
        .field("cruise", &CarController::cruise)
        .field("maxEngineForce", &CarController::maxEngineForce)
        .field("brakeForce", &CarController::brakeForce)
        .field("maxSpeed", &CarController::maxSpeed)
        .field("maxReverseSpeed", &CarController::maxReverseSpeed)
        .field("reverseDelay", &CarController::reverseDelay)
        .field("coastBrake", &CarController::coastBrake)
        .field("maxSteerAngle", &CarController::maxSteerAngle)
        .field("steerSpeed", &CarController::steerSpeed)
        .field("wheelRadius", &CarController::wheelRadius)
        .field("halfTrack", &CarController::halfTrack)
        .field("frontAxle", &CarController::frontAxle)
        .field("rearAxle", &CarController::rearAxle)
        .field("wheelHeight", &CarController::wheelHeight)
        .field("suspensionRestLength", &CarController::suspensionRestLength)
        .field("suspensionStiffness", &CarController::suspensionStiffness)
        .field("suspensionDamping", &CarController::suspensionDamping)
        .field("suspensionCompression", &CarController::suspensionCompression)
        .field("frictionSlip", &CarController::frictionSlip)
        .field("rollInfluence", &CarController::rollInfluence)
        .field("wheels", &CarController::wheels)
        .computed("speed", [](const CarController& c) { return c.speed(); })
        .computed("steering", [](const CarController& c) { return c.steering(); })
        .computed("drive", [](const CarController& c) { return c.drive(); })
        .computed("wheelsOnGround", [](const CarController& c) { return c.wheelsOnGround(); })
        .method("gasPedal", &CarController::gasPedal)
        .method("brakePedal", &CarController::brakePedal)
        .method("steerLeft", &CarController::steerLeft)
        .method("steerRight", &CarController::steerRight)
        .method("handbrakePedal", &CarController::handbrakePedal)
        .method("setThrottle", &CarController::setThrottle)
        .method("setSteering", &CarController::setSteering)
        .method("setCanControl", &CarController::setCanControl);
}

}  // namespace iron
