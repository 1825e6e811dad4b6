#pragma once
// Drives a car or monster truck (the player's car form and the traffic cars) on the RigidBody of
// its object: a raycast vehicle with four wheels, engine force, brakes and steering. The player
// drives it through on-screen pedals (HoldButtons bound to gasPedal, brakePedal, steerLeft,
// steerRight, handbrakePedal with true on press and false on release), keys and a gamepad; a
// traffic car drives on `cruise`. While disabled it is a plain rigid body; while `canControl` is
// false it ignores its driver and rolls.
//
// Wheels 0 and 1 are the front (left, right), 2 and 3 the rear; positions are in the object's
// space (x right, y up, z forward), from the axle and track fields below; the defaults suit a car
// whose origin is at the bottom of its body. Keep the suspension's fixing points inside the body:
// a wheel ray that starts below the ground finds nothing.

#include <vector>

#include "platform/core/ComponentKit.h"
#include "platform/packages/DriveInput.h"
#include "platform/physics/Vehicle.h"

namespace iron {

class CarController : public Component {
public:
    bool canControl = true;
    bool useInput = true;            // keys and gamepad; off for traffic
    float cruise = 0.0f;             // drive wish held while nobody drives (traffic), -1 .. 1
    float maxEngineForce = 6000.0f;  // N, all wheels together
    float brakeForce = 12000.0f;     // N
    float maxSpeed = 120.0f;         // km/h
    float maxReverseSpeed = 30.0f;   // km/h
    float reverseDelay = 0.5f;       // s at a standstill before the brake backs up
    float coastBrake = 0.05f;        // share of brakeForce while nobody drives
    float maxSteerAngle = 35.0f;     // degrees
    float steerSpeed = 150.0f;       // degrees per second
    float wheelRadius = 0.4f;
    float halfTrack = 0.85f;  // wheel x offset
    float frontAxle = 1.3f;   // wheel z offsets
    float rearAxle = -1.3f;
    float wheelHeight = 0.5f;  // where the suspension is fixed (y)
    float suspensionRestLength = 0.35f;
    float suspensionStiffness = 20.0f;
    float suspensionDamping = 2.3f;
    float suspensionCompression = 4.4f;
    float frictionSlip = 3.0f;
    float rollInfluence = 0.1f;
    std::vector<ObjectRef> wheels;  // wheel models, placed on the wheels every frame (optional)

    // Pedals: true while pressed.
    void gasPedal(bool down) { input_.gas = down; }
    void brakePedal(bool down) { input_.brake = down; }
    void steerLeft(bool down) { input_.left = down; }
    void steerRight(bool down) { input_.right = down; }
    void handbrakePedal(bool down) { input_.handbrake = down; }
    // For code and scenarios: a standing wish, added to the pedals (-1 .. 1).
    void setThrottle(float value) { input_.throttle = value; }
    void setSteering(float value) { input_.steering = value; }
    void setCanControl(bool value) { canControl = value; }

    // Signed speed along the car's forward axis, km/h.
    float speed() const { return speed_; }
    // Steering angle of the front wheels now, degrees (positive right).
    float steering() const { return steering_; }
    // The drive wish of the last step (-1 .. 1).
    float drive() const { return drive_; }
    // Wheels touching the ground now.
    int wheelsOnGround() const;

    void onDisable();
    void onPhysicsStep();
    void onLateFrame();
    static void describe(TypeBuilder<CarController>& t);

private:
    VehicleSetup setup() const;
    DriveLimits limits() const;

    DriveInput input_;
    VehicleId vehicle_;
    float speed_ = 0.0f;
    float steering_ = 0.0f;
    float drive_ = 0.0f;
    float standing_ = 0.0f;
};

}  // namespace iron
