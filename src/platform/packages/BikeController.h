#pragma once
// Drives a motorbike on the RigidBody of its object: a two-wheeled raycast vehicle (front wheel
// steers, rear wheel drives) that is kept upright every step and leans into its turns, more the
// faster it goes. Same pedals, keys and gamepad as the car (VehicleController.h). While disabled it is
// a plain rigid body. `currentSpeed` is signed: negative while it rolls backwards. Wheel
// positions are in the object's space (x right, y up, z forward); the defaults suit a bike whose
// origin is at the bottom of its frame.

#include "platform/core/ComponentKit.h"
#include "platform/packages/VehicleController.h"

namespace iron {

class RigidBody;

class BikeController : public VehicleController {
public:
    float maxLeanAngle = 35.0f;   // degrees, at full steering and `leanFullSpeed`
    float leanSpeed = 90.0f;      // degrees per second
    float leanFullSpeed = 40.0f;  // km/h from which the bike leans fully
    float frontWheel = 0.75f;  // wheel z offsets
    float rearWheel = -0.75f;
    ObjectRef frontWheelModel;  // optional wheel models, placed on the wheels every frame
    ObjectRef rearWheelModel;

    BikeController();

    // Signed speed along the bike's forward axis, km/h.
    float currentSpeed() const { return currentSpeed_; }
    // The lean now, degrees (negative leans right, as a roll about the forward axis).
    float lean() const { return lean_; }

    void onPhysicsStep();
    void onLateFrame();
    static void describe(TypeBuilder<BikeController>& t);

private:
    VehicleSetup setup() const override;
    void keepUpright(RigidBody& body, float steerShare, float dt);

    float currentSpeed_ = 0.0f;
    float lean_ = 0.0f;
};

}  // namespace iron
