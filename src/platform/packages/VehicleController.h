#pragma once
// What the car and the bike controllers share: the driver's pedals, keys, gamepad and code
// wishes (DriveInput), the drive and suspension tuning of a raycast vehicle, and the steps around
// the physics world's vehicle: kept while the body is in the world, let go (with every pedal)
// when the controller is disabled, its wheels' models placed on its wheels. Not a component type
// of its own: each controller gives the tuning's defaults, its wheels and how it drives them.

#include <cstddef>

#include "platform/core/ComponentKit.h"
#include "platform/packages/DriveInput.h"
#include "platform/physics/Vehicle.h"

namespace iron {

class RigidBody;

// The defaults of the tuning every vehicle controller has.
struct VehicleTuning {
    float maxEngineForce;  // N
    float brakeForce;      // N
    float maxSpeed;        // km/h
    float maxReverseSpeed;  // km/h
    float reverseDelay;    // s at a standstill before the brake backs up
    float coastBrake;      // share of brakeForce while nobody drives
    float maxSteerAngle;   // degrees
    float steerSpeed;      // degrees per second
    float wheelRadius;
    float wheelHeight;  // where the suspension is fixed (y)
    float suspensionRestLength;
    float suspensionStiffness;
    float suspensionDamping;
    float suspensionCompression;
    float frictionSlip;
};

class VehicleController : public Component {
public:
    bool useInput = true;  // keys and gamepad; off for traffic
    float maxEngineForce;
    float brakeForce;
    float maxSpeed;
    float maxReverseSpeed;
    float reverseDelay;
    float coastBrake;
    float maxSteerAngle;
    float steerSpeed;
    float wheelRadius;
    float wheelHeight;
    float suspensionRestLength;
    float suspensionStiffness;
    float suspensionDamping;
    float suspensionCompression;
    float frictionSlip;

    // Pedals: true while pressed.
    void gasPedal(bool down) { input_.gas = down; }
    void brakePedal(bool down) { input_.brake = down; }
    void steerLeft(bool down) { input_.left = down; }
    void steerRight(bool down) { input_.right = down; }
    void handbrakePedal(bool down) { input_.handbrake = down; }
    // For code and scenarios: a standing wish, added to the pedals (-1 .. 1).
    void setThrottle(float value) { input_.throttle = value; }
    void setSteering(float value) { input_.steering = value; }

    // Steering angle of the front wheel(s) now, degrees (positive right).
    float steering() const { return steering_; }

    void onDisable();

protected:
    explicit VehicleController(const VehicleTuning& defaults);

    // The physics world's vehicle as this controller builds it; suspension() fills in the tuning.
    virtual VehicleSetup setup() const = 0;
    // A vehicle setup with the suspension tuning and no wheels yet.
    VehicleSetup suspension() const;
    DriveLimits limits() const;

    // This physics step's body, with the vehicle kept in the physics world; null when the body
    // is not in the world, and the step does nothing then.
    RigidBody* stepBody();
    // The forces `wish` asks for this step at the body's speed along the object's forward axis
    // (`speedKmh`, signed), with the steering moved towards the wish.
    DriveForces driveStep(const DriveWish& wish, const RigidBody& body, float dt, float& speedKmh);
    // Puts `model` on wheel `index` as the physics world has it now (nothing when either is missing).
    void placeWheelModel(const VehicleState& state, std::size_t index, const ObjectRef& model);
    // The vehicle as the physics world has it now; empty without a physics world.
    VehicleState wheelState() const;

    // The shared fields and methods, for a controller's describe(), each group where its list has it.
    template <class T>
    static void describeDrive(TypeBuilder<T>& t);  // maxEngineForce ... steerSpeed
    template <class T>
    static void describeSuspension(TypeBuilder<T>& t);  // suspensionRestLength ... frictionSlip
    template <class T>
    static void describePedals(TypeBuilder<T>& t);  // gasPedal ... setSteering

    DriveInput input_;
    VehicleId vehicle_;
    float steering_ = 0.0f;
    float standing_ = 0.0f;
};

template <class T>
void VehicleController::describeDrive(TypeBuilder<T>& t) {
    using C = VehicleController;
    t.field("maxEngineForce", &C::maxEngineForce)
        .field("brakeForce", &C::brakeForce)
        .field("maxSpeed", &C::maxSpeed)
        .field("maxReverseSpeed", &C::maxReverseSpeed)
        .field("reverseDelay", &C::reverseDelay)
        .field("coastBrake", &C::coastBrake)
        .field("maxSteerAngle", &C::maxSteerAngle)
        .field("steerSpeed", &C::steerSpeed);
}

template <class T>
void VehicleController::describeSuspension(TypeBuilder<T>& t) {
    using C = VehicleController;
    t.field("suspensionRestLength", &C::suspensionRestLength)
        .field("suspensionStiffness", &C::suspensionStiffness)
        .field("suspensionDamping", &C::suspensionDamping)
        .field("suspensionCompression", &C::suspensionCompression)
        .field("frictionSlip", &C::frictionSlip);
}

template <class T>
void VehicleController::describePedals(TypeBuilder<T>& t) {
    using C = VehicleController;
    t.method("gasPedal", &C::gasPedal)
        .method("brakePedal", &C::brakePedal)
        .method("steerLeft", &C::steerLeft)
        .method("steerRight", &C::steerRight)
        .method("handbrakePedal", &C::handbrakePedal)
        .method("setThrottle", &C::setThrottle)
        .method("setSteering", &C::setSteering);
}

}  // namespace iron
