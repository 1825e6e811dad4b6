/*
 * Carries a raycast vehicle through a physics step for the controllers built on it. stepBody comes
 * first, as it keeps the vehicle alive and yields the body that driveStep needs. driveStep turns a
 * wish into forces and updates `steering_`; wheelState and placeWheelModel then carry the
 * simulated wheels back to the scene.
 */
#include "platform/packages/VehicleController.h"

#include "platform/core/MathConventions.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace iron {

VehicleController::VehicleController(const VehicleTuning& defaults)
    : maxEngineForce(defaults.maxEngineForce),
      brakeForce(defaults.brakeForce),
      maxSpeed(defaults.maxSpeed),
      maxReverseSpeed(defaults.maxReverseSpeed),
      reverseDelay(defaults.reverseDelay),
      coastBrake(defaults.coastBrake),
      maxSteerAngle(defaults.maxSteerAngle),
      steerSpeed(defaults.steerSpeed),
      wheelRadius(defaults.wheelRadius),
      wheelHeight(defaults.wheelHeight),
      suspensionRestLength(defaults.suspensionRestLength),
      suspensionStiffness(defaults.suspensionStiffness),
      suspensionDamping(defaults.suspensionDamping),
      suspensionCompression(defaults.suspensionCompression),
      frictionSlip(defaults.frictionSlip) {}

void VehicleController::onDisable() {
    PhysicsWorld::dropVehicle(world(), vehicle_);
    // A pedal held while the vehicle went away must not drive it when it comes back.
    input_.clear();
    // resolveDrive gets this value on each step, so driving starts from zero again after the
    // controller is enabled.
    standing_ = 0.0f;
}

VehicleSetup VehicleController::suspension() const {
    VehicleSetup s;
    s.suspensionRestLength = suspensionRestLength;
    s.suspensionStiffness = suspensionStiffness;
    s.suspensionDamping = suspensionDamping;
    s.suspensionCompression = suspensionCompression;
    s.frictionSlip = frictionSlip;
    return s;
}

// Filled by position with plain floats: the order must match DriveLimits, since swapped values
// would still compile.
DriveLimits VehicleController::limits() const {
    return {maxEngineForce, brakeForce, maxSpeed, maxReverseSpeed, reverseDelay, coastBrake};
}

RigidBody* VehicleController::stepBody() {
    RigidBody* body = getComponent<RigidBody>().get();
    if (body == nullptr || !body->inWorld()) return nullptr;
    // setup() is passed as a callable, so the setup is built only if keepVehicle asks for it.
    if (!PhysicsWorld::of(world()).keepVehicle(vehicle_, *body, [this] { return setup(); })) return nullptr;
    return body;
}

DriveForces VehicleController::driveStep(const DriveWish& wish, const RigidBody& body, float dt, float& speedKmh) {
    // Only motion along the forward axis counts: 10 m/s ahead gives 36 km/h, backing up gives a
    // negative speed and a pure sideways slide gives 0.
    speedKmh = glm::dot(body.velocity(), transform().forward()) * 3.6f;
    const DriveForces forces = resolveDrive(wish.drive, speedKmh, dt, limits(), standing_);
    // Limits how fast the wheels turn: at 90 degrees per second and a step of 0.02 s, the angle
    // changes by at most 1.8 degrees.
    steering_ = moveTowards(steering_, wish.steer * maxSteerAngle, steerSpeed * dt);
    return forces;
}

VehicleState VehicleController::wheelState() const {
    const PhysicsWorld* p = PhysicsWorld::find(world());
    return p != nullptr ? p->vehicleState(vehicle_) : VehicleState{};
}

void VehicleController::placeWheelModel(const VehicleState& state, std::size_t index, const ObjectRef& model) {
    // An empty state, as wheelState returns without a physics world, leaves the models where they
    // are.
    if (index >= state.wheels.size()) return;
    if (SceneObject* w = model.get()) w->transform().setPositionAndRotation(state.wheels[index].position, state.wheels[index].rotation);
}

}  // namespace iron
