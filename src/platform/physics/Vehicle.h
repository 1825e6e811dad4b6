#pragma once
// Value types of the raycast vehicles that PhysicsWorld runs on a chassis body: how the wheels are
// laid out, and what they report. The chassis' axes are ours: x right, y up, z forward.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace iron {

// A vehicle in a PhysicsWorld; a default one names nothing.
struct VehicleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const VehicleId&, const VehicleId&) = default;
};

// One wheel: where its suspension is fixed on the chassis (chassis space) and its size.
struct WheelSetup {
    glm::vec3 connection{0.0f};
    float radius = 0.4f;
    bool front = false;  // front wheels are the ones that steer
};

// The wheels and the suspension they share.
struct VehicleSetup {
    std::vector<WheelSetup> wheels;
    float suspensionRestLength = 0.4f;   // m
    float suspensionStiffness = 20.0f;   // per unit of chassis mass
    float suspensionDamping = 2.3f;      // while the spring extends
    float suspensionCompression = 4.4f;  // while it compresses
    float maxSuspensionTravel = 0.5f;    // m
    float maxSuspensionForce = 100000.0f;
    float frictionSlip = 10.0f;  // tyre grip; higher holds the road harder
    float rollInfluence = 0.1f;  // 0 keeps side forces from rolling the chassis
};

// A wheel as it stands now.
struct WheelState {
    bool inContact = false;
    glm::vec3 position{0.0f};                    // the wheel's centre in world space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // steering and spin included; axle along x
    float suspensionLength = 0.0f;
};

// A vehicle as it stands now; `valid` is false for a vehicle that is gone.
struct VehicleState {
    bool valid = false;
    float speedKmh = 0.0f;  // signed: positive along the chassis' forward axis
    int wheelsInContact = 0;
    std::vector<WheelState> wheels;
};

}  // namespace iron
