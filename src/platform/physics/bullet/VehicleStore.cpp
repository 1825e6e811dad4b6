/*
 * Holds raycast vehicles in reusable slots and hands out ids made of a slot index and a
 * generation. Adding a vehicle builds it on a chassis body and registers it with the Bullet world,
 * which then updates it in every step; drive() sets the wheel inputs for those updates and state()
 * reads the outcome. Calls that take an id go through get(), which turns away stale ones. The
 * store does not own the chassis, so a vehicle must be removed while its body still exists,
 * because release() still uses that body.
 */
#include "platform/physics/bullet/VehicleStore.h"

#include <algorithm>

#include "platform/physics/bullet/BulletConvert.h"

namespace iron::bullet {

namespace {

// Casts wheel rays at solid colliders only: Bullet's default raycaster stops at the first object
// on the ray, so a trigger zone would hold the car up in the air and its own chassis could too.
class SolidRaycaster : public btVehicleRaycaster {
public:
    SolidRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& f, const btVector3& t, const btCollisionObject* self)
                : ClosestRayResultCallback(f, t), self(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                // The chassis is skipped during the test, not afterwards: as the closest hit it
                // would hide the ground behind it.
                if (proxy->m_clientObject == self) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject* self;
        };
        Callback ray(from, to, &chassis_);
        // Bullet checks the groups both ways, so the ray poses as a dynamic body, which scenery,
        // dynamic and kinematic bodies all accept. The mask leaves out triggers and riders.
        ray.m_collisionFilterGroup = kDynamic;
        ray.m_collisionFilterMask = kDynamic | kStatic | kKinematic;
        world_.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
        if (body == nullptr || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        // The fraction runs from 0 at the ray's start to 1 at its end; the vehicle derives the
        // suspension length from it.
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
};

}  // namespace

// Builds a vehicle in a freed slot if there is one, else in a new slot, and returns the id that
// get() will accept until release().
VehicleId VehicleStore::add(std::uint32_t chassisRecord, btRigidBody& chassis, const VehicleSetup& setup) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // Taken only after the list may have grown, since growth can move the slots.
    Slot& slot = slots_[index];
    slot.chassisRecord = chassisRecord;

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = setup.suspensionStiffness;
    tuning.m_suspensionCompression = setup.suspensionCompression;
    tuning.m_suspensionDamping = setup.suspensionDamping;
    // Bullet wants centimetres here: 0.5 m becomes 50.
    tuning.m_maxSuspensionTravelCm = setup.maxSuspensionTravel * 100.0f;
    tuning.m_frictionSlip = setup.frictionSlip;
    tuning.m_maxSuspensionForce = setup.maxSuspensionForce;

    slot.raycaster = std::make_unique<SolidRaycaster>(world_, chassis);
    slot.vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, slot.raycaster.get());
    // Our axes: x right, y up, z forward. An axle along -x makes Bullet's forward (up x axle) +z.
    slot.vehicle->setCoordinateSystem(0, 1, 2);
    for (const WheelSetup& w : setup.wheels) {
        btWheelInfo& info = slot.vehicle->addWheel(toBt(w.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                   setup.suspensionRestLength, w.radius, tuning, w.front);
        // The tuning has no roll influence, so it is set on the wheel that addWheel() returned.
        info.m_rollInfluence = setup.rollInfluence;
    }
    // A sleeping chassis would ignore the engine; vehicles stay awake while they exist.
    chassis.setActivationState(DISABLE_DEACTIVATION);
    // The world keeps a bare pointer to the vehicle, which release() must take back before the
    // vehicle is destroyed.
    world_.addAction(slot.vehicle.get());
    return {index, slot.generation};
}

// The pointer is valid only until the vehicle is released, so callers fetch it anew from the id.
// Generation 0 marks a default id, which names nothing.
btRaycastVehicle* VehicleStore::get(VehicleId id) const {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.vehicle.get() : nullptr;
}

void VehicleStore::release(Slot& slot, std::uint32_t index) {
    // An empty slot is already on the free list; a second entry would let two vehicles claim it.
    // This also lets clear() call release() on every slot.
    if (!slot.vehicle) return;
    world_.removeAction(slot.vehicle.get());
    btRigidBody* chassis = slot.vehicle->getRigidBody();
    // Undoes the DISABLE_DEACTIVATION from add(), so the chassis can sleep again. The forced call
    // is needed because setActivationState() does not leave that state.
    if (chassis != nullptr && !chassis->isStaticOrKinematicObject()) chassis->forceActivationState(ACTIVE_TAG);
    // The vehicle goes first because it points to the raycaster.
    slot.vehicle.reset();
    slot.raycaster.reset();
    slot.chassisRecord = 0;
    // Makes old ids stale: after id {3, 5} is released, slot 3 has generation 6 and get() returns
    // null for it.
    ++slot.generation;
    free_.push_back(index);
}

void VehicleStore::remove(VehicleId id) {
    if (get(id) != nullptr) release(slots_[id.index], id.index);
}

// Finds vehicles by the chassis' record index, for when that body is going away. Released slots
// stay in the list, so the loop's indices hold.
void VehicleStore::removeOnChassis(std::uint32_t chassisRecord) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].vehicle && slots_[i].chassisRecord == chassisRecord) release(slots_[i], i);
    }
}

void VehicleStore::clear() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) release(slots_[i], i);
}

void VehicleStore::drive(VehicleId id, int wheel, float engineForce, float brakeImpulse, float steeringRadians) {
    btRaycastVehicle* v = get(id);
    // A stale id or a wheel number out of range is ignored.
    if (v == nullptr || wheel < 0 || wheel >= v->getNumWheels()) return;
    // Bullet keeps these three values on the wheel until they are set again, so an engine force
    // goes on acting in later steps.
    v->applyEngineForce(engineForce, wheel);
    v->setBrake(brakeImpulse, wheel);
    v->setSteeringValue(steeringRadians, wheel);
}

// Though const, this refreshes the wheels' transforms inside Bullet, so it should not run during a
// step. A stale id gives a default state with valid false.
VehicleState VehicleStore::state(VehicleId id) const {
    VehicleState s;
    btRaycastVehicle* v = get(id);
    if (v == nullptr) return s;
    s.valid = true;
    const btRigidBody* chassis = v->getRigidBody();
    const glm::vec3 velocity = toGlm(chassis->getLinearVelocity());
    // Column 2 of the basis is the chassis' z axis in world space, its forward direction. Moving
    // along it at 10 m/s reads 36 km/h, reversing at that speed -36, and sliding sideways 0.
    const glm::vec3 forward = toGlm(chassis->getWorldTransform().getBasis().getColumn(2));
    s.speedKmh = glm::dot(velocity, forward) * 3.6f;
    s.wheels.reserve(static_cast<std::size_t>(v->getNumWheels()));
    for (int i = 0; i < v->getNumWheels(); ++i) {
        btWheelInfo& info = v->getWheelInfo(i);
        // Placing the wheel forgets its contact (Bullet re-casts it next step); keep what we read.
        const bool inContact = info.m_raycastInfo.m_isInContact;
        v->updateWheelTransform(i, false);
        info.m_raycastInfo.m_isInContact = inContact;
        WheelState w;
        w.inContact = inContact;
        w.position = toGlm(info.m_worldTransform.getOrigin());
        w.rotation = toGlm(info.m_worldTransform.getRotation());
        w.suspensionLength = info.m_raycastInfo.m_suspensionLength;
        if (w.inContact) ++s.wheelsInContact;
        s.wheels.push_back(w);
    }
    return s;
}

bool VehicleStore::onChassis(std::uint32_t chassisRecord) const {
    // Freed slots are passed over by the vehicle test.
    return std::any_of(slots_.begin(), slots_.end(),
                       [&](const Slot& s) { return s.vehicle && s.chassisRecord == chassisRecord; });
}

std::size_t VehicleStore::count() const {
    std::size_t n = 0;
    // The size of slots_ would be too high, as it includes freed slots.
    for (const Slot& s : slots_) n += s.vehicle ? 1 : 0;
    return n;
}

}  // namespace iron::bullet
