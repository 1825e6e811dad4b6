#pragma once
// Drives a car or monster truck (the player's car form and the traffic cars) on the RigidBody of
// its object: a raycast vehicle with four wheels, engine force, brakes and steering. The player
// drives it through on-screen pedals (HoldButtons bound to gasPedal, brakePedal, steerLeft,
// steerRight, handbrakePedal with true on press and false on release), keys and a gamepad; a
// traffic car drives on `cruise`. While disabled it is a plain rigid body; while `canControl` is
// false it ignores its driver and rolls. The pedals and the tuning it shares with the bike are
// VehicleController's.
//
// Wheels 0 and 1 are the front (left, right), 2 and 3 the rear; positions are in the object's
// space (x right, y up, z forward), from the axle and track fields below; the defaults suit a car
// whose origin is at the bottom of its body. Keep the suspension's fixing points inside the body:
// a wheel ray that starts below the ground finds nothing.

#include <vector>

#include "platform/core/ComponentKit.h"
#include "platform/packages/VehicleController.h"

namespace iron {

class CarController : public VehicleController {
public:
    bool canControl = true;
    float cruise = 0.0f;  // drive wish held while nobody drives (traffic), -1 .. 1
    float halfTrack = 0.85f;  // wheel x offset
    float frontAxle = 1.3f;   // wheel z offsets
    float rearAxle = -1.3f;
    float rollInfluence = 0.1f;
    std::vector<ObjectRef> wheels;  // wheel models, placed on the wheels every frame (optional)

    CarController();

    void setCanControl(bool value) { canControl = value; }

    // Signed speed along the car's forward axis, km/h.
    float speed() const { return speed_; }
    // The drive wish of the last step (-1 .. 1).
    float drive() const { return drive_; }
    // Wheels touching the ground now.
    int wheelsOnGround() const;

    void onPhysicsStep();
    void onLateFrame();
    static void describe(TypeBuilder<CarController>& t);

private:
    VehicleSetup setup() const override;

    float speed_ = 0.0f;
    float drive_ = 0.0f;
};

}  // namespace iron
