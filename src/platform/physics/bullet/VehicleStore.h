#pragma once
// The raycast vehicles of a physics world: Bullet's btRaycastVehicle on a chassis body, with a
// wheel raycaster that sees solid colliders only (never triggers, never its own chassis). Private
// to the engine layer.

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/physics/Vehicle.h"

namespace iron::bullet {

class VehicleStore {
public:
    explicit VehicleStore(btDiscreteDynamicsWorld& world) : world_(world) {}
    ~VehicleStore() { clear(); }
    VehicleStore(const VehicleStore&) = delete;
    VehicleStore& operator=(const VehicleStore&) = delete;

    VehicleId add(std::uint32_t chassisRecord, btRigidBody& chassis, const VehicleSetup& setup);
    bool has(VehicleId id) const { return get(id) != nullptr; }
    void remove(VehicleId id);
    // Ends every vehicle on this chassis record (before its body goes away).
    void removeOnChassis(std::uint32_t chassisRecord);
    void clear();
    // True when a vehicle runs on this chassis record.
    bool onChassis(std::uint32_t chassisRecord) const;

    void drive(VehicleId id, int wheel, float engineForce, float brakeImpulse, float steeringRadians);
    VehicleState state(VehicleId id) const;
    std::size_t count() const;

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::uint32_t chassisRecord = 0;
        std::unique_ptr<btVehicleRaycaster> raycaster;
        std::unique_ptr<btRaycastVehicle> vehicle;
    };
    btRaycastVehicle* get(VehicleId id) const;
    void release(Slot& slot, std::uint32_t index);

    btDiscreteDynamicsWorld& world_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace iron::bullet
