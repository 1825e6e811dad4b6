#pragma once
// What a driver wants, gathered from on-screen pedals (HoldButtons bound to the controller's pedal
// methods), keys (W/S or up/down, A/D or left/right, space for the handbrake), a gamepad's left
// stick and code; and how a wish turns into engine and brake forces. Shared by the car and the
// bike controllers.

#include <glm/glm.hpp>

#include "platform/core/Input.h"

namespace iron {

struct DriveWish {
    float drive = 0.0f;  // -1 full brake or reverse .. 1 full throttle
    float steer = 0.0f;  // -1 full left .. 1 full right
    bool handbrake = false;
};

struct DriveInput {
    bool gas = false, brake = false, left = false, right = false, handbrake = false;  // pedals
    float throttle = 0.0f;                                                            // set by code, added to the pedals: -1 .. 1
    float steering = 0.0f;

    // The wish of this frame; keys and the stick count only when `useDevices`.
    DriveWish read(const InputState& input, bool useDevices, float deadZone = 0.15f) const;
    void clear() { *this = DriveInput{}; }
};

// Engine and brake forces for one step, shared out later among the wheels.
struct DriveForces {
    float engine = 0.0f;  // N, negative backs up
    float brake = 0.0f;   // N
};

// Tuning of DriveForces.
struct DriveLimits {
    float maxEngineForce = 4000.0f;  // N
    float brakeForce = 8000.0f;      // N
    float maxSpeed = 120.0f;         // km/h forward
    float maxReverseSpeed = 30.0f;   // km/h backward
    float reverseDelay = 0.5f;       // s standing still with the brake held before it backs up
    float coastBrake = 0.05f;        // share of brakeForce that slows a car nobody drives
};

// A wish against the way the car moves brakes it; once it stands still (below 0.5 m/s) the wish
// drives it, backwards only after the brake has been held for `reverseDelay` at a standstill.
// `standing` counts that time between steps.
DriveForces resolveDrive(float drive, float speedKmh, float dt, const DriveLimits& limits, float& standing);

}  // namespace iron
