#pragma once
// The rigid-body physics world: a System that owns the Bullet world and keeps it in step with the
// scene. Rigid bodies and colliders are components (RigidBody.h, Collider.h, StaticBoxSet.h);
// the world builder installs the physics world with the engine's other systems (EngineSystems.h).
//
// Each fixed step (after the physics-step handlers):
//   1. objects whose bodies or colliders changed are rebuilt (enable, disable, destroy, added
//      colliders);
//   2. every transform that game code moved or turned since the pose last written is teleported
//      into its body (kinematic bodies are driven this way), flags changed on a RigidBody
//      (mass, gravity, kinematic, drag) are applied;
//   3. Bullet steps once by the fixed step;
//   4. each dynamic body that moved writes its pose to its transform;
//   5. contact-begin events: a pair of objects that touches now and did not at the end of the
//      previous step gets one trigger or collision event on each side (World::sendContact).
//
// Nothing here includes Bullet: the world lives behind a pointer to its implementation.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/World.h"
#include "platform/physics/Vehicle.h"

namespace iron {

class RigidBody;

// What a ray hit.
struct RaycastHit {
    ObjectRef object;        // the object whose collider was hit
    glm::vec3 point{0.0f};   // where, in world space
    glm::vec3 normal{0.0f};  // the surface normal there
    float distance = 0.0f;   // from the ray's origin
};

// What a sphere cast passes through: triggers always, and these.
struct CastFilter {
    bool sceneryOnly = false;  // only fixed colliders (buildings, the ground): moving bodies are passed
    ObjectRef ignore;          // this object's colliders and its descendants' are passed
};

class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics (installed with the engine's systems); a missing reference without.
    static PhysicsWorld& of(World& world);
    // The world's physics, or nullptr in a world without the engine's systems.
    static PhysicsWorld* find(const World& world);

    // Gravity in m/s^2; (0, -9.81, 0) unless changed.
    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);

    // The nearest collider along a ray (triggers only when asked).
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      bool includeTriggers = false);
    // The first collider a sphere of `radius` meets as its centre moves from `origin` along
    // `direction` for up to `maxDistance`; the hit's distance is how far the centre got. A collider
    // the sphere starts in and moves out of is no hit, so a cast may start on the ground.
    std::optional<RaycastHit> sphereCast(const glm::vec3& origin, const glm::vec3& direction, float radius, float maxDistance,
                                         const CastFilter& filter = {});
    // Every object with a collider that touches the sphere, each once, in a stable order.
    std::vector<ObjectRef> overlapSphere(const glm::vec3& center, float radius, bool includeTriggers = true);
    // Keeps the colliders of `a` from touching those of `b` and its descendants: no push, no
    // contact event. Holds for bodies rebuilt later, until either object is gone.
    void ignoreCollisions(ObjectRef a, ObjectRef b);

    // Raycast vehicles on a rigid body's chassis (the car and bike controllers use these). A
    // vehicle ends when its chassis leaves the physics world or is rebuilt; hasVehicle then reads
    // false and the owner makes a new one.
    VehicleId addVehicle(RigidBody& chassis, const VehicleSetup& setup);
    bool hasVehicle(VehicleId id) const;
    void removeVehicle(VehicleId id);
    // Keeps `id` naming a vehicle on `chassis`, adding one from `makeSetup()` when it has none;
    // false when none can be added.
    template <class MakeSetup>
    bool keepVehicle(VehicleId& id, RigidBody& chassis, MakeSetup&& makeSetup) {
        if (!hasVehicle(id)) id = addVehicle(chassis, makeSetup());
        return hasVehicle(id);
    }
    // Removes the vehicle `id` names, if the world and the vehicle still exist, and clears `id`.
    static void dropVehicle(const World& world, VehicleId& id) {
        if (PhysicsWorld* p = find(world)) p->removeVehicle(id);
        id = {};
    }
    // Engine force (N, positive drives forward), brake force (N) and steering (degrees, positive
    // turns right) of one wheel, used from the next step on.
    void driveWheel(VehicleId id, int wheel, float engineForce, float brakeForce, float steeringDegrees);
    // Wheels, contacts and wheel poses as they stand now.
    VehicleState vehicleState(VehicleId id) const;

    // The objects of the moving (dynamic) bodies whose position is below height `y`.
    std::vector<ObjectRef> bodiesBelow(float y) const;

    // How many bodies and collision objects are in the Bullet world (tests and tools).
    std::size_t bodyCount() const;
    std::size_t collisionObjectCount() const;

    // The System hooks: one fixed step; the end of the frame (removes what was destroyed).
    void physicsStep(World& world, float dt) override;
    void frameEnd(World& world) override;

    // Components tell the world that an object's physics changed (enable, disable, destroy,
    // collider edits); the object is rebuilt before the next step or when its body is next used.
    void objectChanged(ObjectRef object);

private:
    friend class RigidBody;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace iron
