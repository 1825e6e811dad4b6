#pragma once
// Drives a motorbike on the RigidBody of its object: a two-wheeled raycast vehicle (front wheel
// steers, rear wheel drives) that is kept upright every step and leans into its turns, more the
// faster it goes. Same pedals, keys and gamepad as the car (CarController.h). While disabled it is
// a plain rigid body. `currentSpeed` is signed: negative while it rolls backwards. Wheel
// positions are in the object's space (x right, y up, z forward); the defaults suit a bike whose
// origin is at the bottom of its frame.

#include "platform/core/ComponentKit.h"
#include "platform/packages/DriveInput.h"
#include "platform/physics/Vehicle.h"

namespace iron {

class RigidBody;

class BikeController : public Component {
public:
    bool useInput = true;
    float maxEngineForce = 3000.0f;  // N
    float brakeForce = 6000.0f;      // N
    float maxSpeed = 140.0f;         // km/h
    float maxReverseSpeed = 12.0f;   // km/h
    float reverseDelay = 0.5f;       // s
    float coastBrake = 0.05f;
    float maxSteerAngle = 30.0f;  // degrees
    float steerSpeed = 120.0f;    // degrees per second
    float maxLeanAngle = 35.0f;   // degrees, at full steering and `leanFullSpeed`
    float leanSpeed = 90.0f;      // degrees per second
    float leanFullSpeed = 40.0f;  // km/h from which the bike leans fully
    float wheelRadius = 0.35f;
    float frontWheel = 0.75f;  // wheel z offsets
    float rearWheel = -0.75f;
    float wheelHeight = 0.4f;  // where the suspension is fixed (y)
    float suspensionRestLength = 0.35f;
    float suspensionStiffness = 40.0f;
    float suspensionDamping = 2.3f;
    float suspensionCompression = 4.4f;
    float frictionSlip = 3.0f;
    ObjectRef frontWheelModel;  // optional wheel models, placed on the wheels every frame
    ObjectRef rearWheelModel;

    void gasPedal(bool down) { input_.gas = down; }
    void brakePedal(bool down) { input_.brake = down; }
    void steerLeft(bool down) { input_.left = down; }
    void steerRight(bool down) { input_.right = down; }
    void handbrakePedal(bool down) { input_.handbrake = down; }
    void setThrottle(float value) { input_.throttle = value; }
    void setSteering(float value) { input_.steering = value; }

    // Signed speed along the bike's forward axis, km/h.
    float currentSpeed() const { return currentSpeed_; }
    // The lean now, degrees (negative leans right, as a roll about the forward axis).
    float lean() const { return lean_; }
    float steering() const { return steering_; }

    void onDisable();
    void onPhysicsStep();
    void onLateFrame();
    static void describe(TypeBuilder<BikeController>& t);

private:
    VehicleSetup setup() const;
    void keepUpright(RigidBody& body, float steerShare, float dt);

    DriveInput input_;
    VehicleId vehicle_;
    float currentSpeed_ = 0.0f;
    float steering_ = 0.0f;
    float lean_ = 0.0f;
    float standing_ = 0.0f;
};

}  // namespace iron
