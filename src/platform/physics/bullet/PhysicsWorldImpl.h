#pragma once
// The inside of PhysicsWorld: the Bullet world, the records of every object's physics, the
// objects waiting to be rebuilt, the contact tracker and the vehicles. Private to the engine
// layer (PhysicsWorld.cpp and RigidBody.cpp).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/ContactTracker.h"
#include "platform/physics/bullet/PhysicsRecord.h"
#include "platform/physics/bullet/VehicleStore.h"

namespace iron {

class Collider;
class StaticBoxSet;

struct PhysicsWorld::Impl {
    explicit Impl(World& world);
    ~Impl();

    // Marks an object for a rebuild before the next step (or before its body is next used).
    void markDirty(const ObjectRef& object);
    // Rebuilds every marked object.
    void flush();
    // Rebuilds this object now if it is marked.
    void flush(const ObjectRef& object);
    // The Bullet body of a RigidBody in the world, or nullptr.
    btRigidBody* bodyOf(const RigidBody& body);

    void syncBefore();
    void syncAfter();
    void deliverContacts();
    void pruneIgnores();
    // Applies the ignore rules to a record that was just made (or to one named by a new rule).
    void applyIgnores(std::uint32_t index);

    bullet::Record* record(std::uint32_t index) const { return index < records.size() ? records[index].get() : nullptr; }

    World& world;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<std::unique_ptr<bullet::Record>> records;  // slot 0 stays empty: 0 means none
    std::vector<std::uint32_t> freeRecords;
    std::uint32_t nextSerial = 1;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> byObject;
    std::vector<ObjectRef> dirty;
    std::unordered_set<std::uint64_t> dirtyKeys;

    struct IgnoreRule {
        ObjectRef a, b;  // a never touches b or b's descendants
    };
    std::vector<IgnoreRule> ignores;

    bullet::ContactTracker contacts;
    bullet::VehicleStore vehicles{dynamics};

private:
    void rebuild(const ObjectRef& object);
    std::uint32_t allocate(bullet::Record::Kind kind, const ObjectRef& object, const ComponentHandle& component);
    void removeRecord(std::uint32_t index);
    void addBody(std::uint32_t index, RigidBody& body, const std::vector<const Collider*>& solids, const glm::vec3& scale);
    void addCollider(const ObjectRef& object, const Collider& collider, const glm::vec3& scale, bool onBody,
                     const ObjectRef& ridesOn);
    void addBoxSet(const ObjectRef& object, const StaticBoxSet& set, const glm::vec3& scale);
    void addStaticBody(std::uint32_t index, btCollisionShape& shape, const btTransform& offset);
    void applyFlags(bullet::Record& r, const RigidBody& body, bool initial);
    void placeStatic(bullet::Record& r, const glm::vec3& position, const glm::quat& rotation);
    void markDescendants(const SceneObject& object);
    void ignorePair(std::uint32_t x, std::uint32_t y);
};

}  // namespace iron
