#pragma once
// A rigid body: the object's colliders (Collider.h, on the same object) move as one under gravity,
// forces and contacts, and the body's pose is written to the object's transform after each
// physics step. A transform moved by game code teleports the body; a kinematic body follows its
// transform and pushes others without being pushed. The body is in the physics world while the
// component is enabled on an active object.
//
// Flags and mass may be changed at any time, through the fields or the setters; they take effect
// before the next physics step. Velocities are in m/s and rad/s, world space.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/ComponentKit.h"

namespace iron {

// How addForce and addTorque read their argument.
enum class ForceMode {
    Force,          // N, spread over the next physics step (and cleared after it)
    Acceleration,   // m/s^2, as Force but without regard to mass
    Impulse,        // N s, changes the velocity at once by impulse / mass
    VelocityChange  // m/s, changes the velocity at once, whatever the mass
};

class RigidBody : public Component {
public:
    float mass = 1.0f;          // kg; at least 0.0001 for a moving body
    float drag = 0.0f;          // 1/s: the speed falls as exp(-drag t)
    float angularDrag = 0.05f;  // 1/s, for the spin
    bool useGravity = true;
    bool isKinematic = false;     // moved only by its transform; forces do nothing
    bool freezeRotation = false;  // contacts and torques never turn it (its transform still may)

    // The velocity, also while the body is out of the world (then it is what it starts with).
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& radiansPerSecond);

    // Pushes the body at its centre of mass; does nothing while it is out of the world or kinematic.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Turns it (N m, or the other modes' units per radian).
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    void setKinematic(bool kinematic) { isKinematic = kinematic; }
    void setUseGravity(bool gravity) { useGravity = gravity; }
    // Wakes a body that came to rest; a resting body sleeps and costs little.
    void wakeUp();
    bool isSleeping() const;
    // In the physics world now (enabled, on an active object).
    bool inWorld() const;

    void onEnable();
    void onDisable();
    void onDestroy();
    static void describe(TypeBuilder<RigidBody>& t);

private:
    friend class PhysicsWorld;
    glm::vec3 velocity_{0.0f};  // kept while out of the world
    glm::vec3 angularVelocity_{0.0f};
    bool live_ = false;         // between onEnable and onDisable
    std::uint32_t record_ = 0;  // the body's record in the physics world (0: none)
    std::uint32_t recordSerial_ = 0;
};

}  // namespace iron
