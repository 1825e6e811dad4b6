/*
 * Turns a driver's wish into forces on four wheels. Each physics step reads pedals and devices,
 * lets driveStep work out engine and brake forces, and hands every wheel its part; each late frame
 * puts the wheel models where the simulated wheels are. Wheel indices tie it together: setup(),
 * the force split and the model list must all use the same order.
 */
#include "platform/packages/CarController.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace iron {

// The car's tuning when a scene leaves it out.
constexpr VehicleTuning kCarTuning{
    .maxEngineForce = 6000.0f,  // all wheels together
    .brakeForce = 12000.0f,
    .maxSpeed = 120.0f,
    .maxReverseSpeed = 30.0f,
    .reverseDelay = 0.5f,
    .coastBrake = 0.05f,
    .maxSteerAngle = 35.0f,
    .steerSpeed = 150.0f,
    .wheelRadius = 0.4f,
    .wheelHeight = 0.5f,
    .suspensionRestLength = 0.35f,
    .suspensionStiffness = 20.0f,
    .suspensionDamping = 2.3f,
    .suspensionCompression = 4.4f,
    .frictionSlip = 3.0f,
};

CarController::CarController() : VehicleController(kCarTuning) {}

VehicleSetup CarController::setup() const {
    VehicleSetup s = suspension();
    s.rollInfluence = rollInfluence;
    // The index of a wheel here is its number everywhere else: onPhysicsStep steers 0 and 1 and
    // gives the handbrake to 2 and 3, so reordering this list means changing that loop too.
    s.wheels = {
        {{-halfTrack, wheelHeight, frontAxle}, wheelRadius, true},
        {{halfTrack, wheelHeight, frontAxle}, wheelRadius, true},
        {{-halfTrack, wheelHeight, rearAxle}, wheelRadius, false},
        {{halfTrack, wheelHeight, rearAxle}, wheelRadius, false},
    };
    return s;
}

void CarController::onPhysicsStep() {
    RigidBody* body = stepBody();
    if (body == nullptr) return;
    const float dt = time().deltaTime;
    DriveWish wish;
    // Without control the wish stays all zero but the step still runs, so driveStep and the wheels
    // get a neutral wish instead of keeping the last one.
    if (canControl) {
        wish = input_.read(world().input(), useInput);
        // Cruise fills in only when the wish is exactly zero, so the slightest pedal or stick
        // input replaces it rather than adding to it. Gas and brake held together also cancel to
        // zero and let cruise through.
        if (wish.drive == 0.0f) wish.drive = std::clamp(cruise, -1.0f, 1.0f);
    }
    drive_ = wish.drive;
    const DriveForces f = driveStep(wish, *body, dt, speed_);
    PhysicsWorld& physics = PhysicsWorld::of(world());
    for (int i = 0; i < 4; ++i) {
        const bool rear = i >= 2;
        // On the rear wheels the handbrake replaces the pedal brake instead of adding to it. With
        // brakeForce 12000 it puts 6000 on each rear wheel, while a pedal brake of 12000 puts 3000
        // on each of the four.
        const float brake = wish.handbrake && rear ? brakeForce * 0.5f : f.brake * 0.25f;
        physics.driveWheel(vehicle_, i, f.engine * 0.25f, brake, rear ? 0.0f : steering_);
    }
}

int CarController::wheelsOnGround() const {
    // Uses find rather than of because it can return null, which counts as no wheels on the
    // ground.
    PhysicsWorld* p = PhysicsWorld::find(world());
    return p != nullptr ? p->vehicleState(vehicle_).wheelsInContact : 0;
}

void CarController::onLateFrame() {
    if (wheels.empty()) return;
    const VehicleState state = wheelState();
    for (std::size_t i = 0; i < wheels.size(); ++i) placeWheelModel(state, i, wheels[i]);
}

void CarController::describe(TypeBuilder<CarController>& t) {
    t.name("CarController")
        .field("canControl", &CarController::canControl)
        .field("useInput", &CarController::useInput)
        .field("cruise", &CarController::cruise);
    describeDrive(t);
    t.field("wheelRadius", &CarController::wheelRadius)
        .field("halfTrack", &CarController::halfTrack)
        .field("frontAxle", &CarController::frontAxle)
        .field("rearAxle", &CarController::rearAxle)
        .field("wheelHeight", &CarController::wheelHeight);
    describeSuspension(t);
    t.field("rollInfluence", &CarController::rollInfluence)
        .field("wheels", &CarController::wheels)
        .computed("speed", [](const CarController& c) { return c.speed(); })
        .computed("steering", [](const CarController& c) { return c.steering(); })
        .computed("drive", [](const CarController& c) { return c.drive(); })
        .computed("wheelsOnGround", [](const CarController& c) { return c.wheelsOnGround(); });
    describePedals(t);
    t.method("setCanControl", &CarController::setCanControl);
}

}  // namespace iron
