/*
 * Mirrors scene objects into a Bullet world and carries the results back. An object marked dirty
 * has its records thrown away and built anew by rebuild, which reads its components and makes one
 * record per body, loose collider, trigger or box set; each Bullet body carries its record's index
 * as its user index, which is how a query hit leads back to an object. A physics step flushes the
 * dirty list, copies transforms and flags into Bullet, steps, copies poses out and then sends
 * contact events. Queries flush first too, so they see pending component changes, though moved
 * transforms reach Bullet only in a step. The record table, the dirty list and the ignore rules
 * are shared by nearly all of it.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticBoxSet.h"
#include "platform/physics/bullet/BulletShapes.h"
#include "platform/physics/bullet/PhysicsWorldImpl.h"

namespace iron {

using namespace bullet;

namespace {

// Bullet takes a mass of zero to mean an immovable body, so a dynamic body's mass is held at or
// above this.
constexpr float kMinMass = 0.0001f;

// Bullet damps as v *= (1 - d)^dt; d = 1 - e^-drag makes that v *= e^(-drag dt).
float dampingFor(float drag) { return 1.0f - std::exp(-std::max(drag, 0.0f)); }

// An object that is already gone is in no tree, so a stale reference yields false.
bool inTree(const World& world, const ObjectRef& object, const ObjectRef& root) {
    const SceneObject* o = world.get(object);
    return o != nullptr && o->transform().isChildOf(root);
}

}  // namespace

// --- The inside ----------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(World& w) : world(w) {
    records.emplace_back();  // slot 0: "no record"
    // This sets only the world's default. Bodies made by addBody opt out of it and get their
    // gravity in applyFlags.
    dynamics.setGravity(toBt(gravity));
    // Scenery sleeps and only moves when game code moves it (placeStatic then refreshes its
    // bounds), so Bullet need not recompute the bounds of a whole city every step.
    dynamics.setForceUpdateAllAabbs(false);
}

// Takes everything apart in dependency order: vehicles while their chassis bodies still exist,
// then the bodies out of the Bullet world, which holds plain pointers to them, and last the
// records that own bodies and shapes. Components that outlive the world get record_ = 0, so they
// no longer point at a record.
PhysicsWorld::Impl::~Impl() {
    vehicles.clear();
    for (auto& r : records) {
        if (!r) continue;
        if (r->kind == Record::Kind::Body) {
            if (auto* rb = dynamic_cast<RigidBody*>(r->component.get())) rb->record_ = 0;
        }
        for (auto& b : r->bodies) dynamics.removeRigidBody(b.get());
    }
    records.clear();
}

// The key set keeps an object from being queued twice while it waits, so several changes before
// the next flush cost one rebuild.
void PhysicsWorld::Impl::markDirty(const ObjectRef& object) {
    if (dirtyKeys.insert(objectKey(object)).second) dirty.push_back(object);
}

// Rebuilds until nothing is dirty. The outer loop is needed because rebuilding an object with a
// body marks the colliders below it, which fill the list again.
void PhysicsWorld::Impl::flush() {
    while (!dirty.empty()) {
        // The batch is taken out of the member first, since rebuild can append to dirty and would
        // upset a loop running over it.
        std::vector<ObjectRef> batch = std::move(dirty);
        dirty.clear();
        for (const ObjectRef& o : batch) {
            // The key goes before the rebuild, so the object can be marked again from then on. A
            // key already gone means the object was rebuilt early, by the single-object flush, and
            // this entry is stale.
            if (dirtyKeys.erase(objectKey(o)) > 0) rebuild(o);
        }
    }
}

// Rebuilds one object ahead of the rest. Its entry stays in the dirty list, where the full flush
// skips it because the key is gone.
void PhysicsWorld::Impl::flush(const ObjectRef& object) {
    if (dirtyKeys.erase(objectKey(object)) > 0) rebuild(object);
}

// Applies the object's own pending changes first, so a body just enabled is found. The pointer
// holds only until the object is next rebuilt, so fetch it again for each use rather than keeping
// it.
btRigidBody* PhysicsWorld::Impl::bodyOf(const RigidBody& body) {
    if (!dirtyKeys.empty()) flush(body.objectRef());
    const Record* r = record(body.record_);
    // Slots are reused, so the index alone could name someone else's record; the serial, new for
    // each record, tells them apart.
    if (r == nullptr || r->serial != body.recordSerial_ || r->kind != Record::Kind::Body) return nullptr;
    return r->body();
}

// Reuses a freed slot before growing the table and files the index under its object. Records are
// held by pointer, so a Record& stays valid when the table grows, but it ends when the slot is
// reset.
std::uint32_t PhysicsWorld::Impl::allocate(Record::Kind kind, const ObjectRef& object, const ComponentHandle& component) {
    std::uint32_t index;
    if (!freeRecords.empty()) {
        index = freeRecords.back();
        freeRecords.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records.size());
        records.emplace_back();
    }
    auto r = std::make_unique<Record>();
    r->kind = kind;
    r->serial = nextSerial++;
    r->object = object;
    r->component = component;
    records[index] = std::move(r);
    byObject[objectKey(object)].push_back(index);
    return index;
}

// Drops all the object's records and builds new ones from its components as they are now, instead
// of patching what changed. An object that is gone or inactive simply ends up with none.
void PhysicsWorld::Impl::rebuild(const ObjectRef& object) {
    const std::uint64_t key = objectKey(object);
    bool had = false;
    bool hadBody = false;
    if (auto it = byObject.find(key); it != byObject.end()) {
        // The old list leaves byObject before anything is removed, so the entry that allocate
        // makes further down holds new indices only.
        const std::vector<std::uint32_t> old = std::move(it->second);
        byObject.erase(it);
        had = !old.empty();
        for (std::uint32_t index : old) {
            if (const Record* r = record(index); r != nullptr && r->kind == Record::Kind::Body) hadBody = true;
            removeRecord(index);
        }
    }
    SceneObject* o = world.get(object);
    if (o == nullptr || !o->activeInHierarchy()) {
        // Contact history is dropped only for an object that had records and now has none. One
        // that is merely rebuilt is not forgotten here.
        if (had) contacts.forget(key);
        return;
    }

    RigidBody* body = nullptr;
    std::vector<const Collider*> solids, triggers;
    std::vector<const StaticBoxSet*> sets;
    for (const ComponentHandle& h : o->components()) {
        Component* c = h.get();
        if (auto* b = dynamic_cast<RigidBody*>(c)) {
            // The first live RigidBody wins; further ones on the same object get no record.
            if (b->live_ && body == nullptr) body = b;
        } else if (auto* collider = dynamic_cast<const Collider*>(c)) {
            if (collider->inWorld()) (collider->isTrigger ? triggers : solids).push_back(collider);
        } else if (auto* set = dynamic_cast<const StaticBoxSet*>(c)) {
            if (set->inWorld()) sets.push_back(set);
        }
    }

    // A collider below a rigid body (and on an object without its own) rides with that body.
    ObjectRef ridesOn;
    if (body == nullptr) {
        // Walks up from the parent and stops at the nearest ancestor with a live body, so with
        // bodies on both a parent and a grandparent the collider rides on the parent.
        for (ObjectRef p = o->transform().parent(); SceneObject* up = p.get(); p = up->transform().parent()) {
            const std::vector<Ref<RigidBody>> bodies = up->getComponents<RigidBody>();
            if (std::any_of(bodies.begin(), bodies.end(), [](const Ref<RigidBody>& b) { return b->live_; })) {
                ridesOn = p;
                break;
            }
        }
    }

    const glm::vec3 scale = o->transform().lossyScale();
    bool hasBody = false;
    if (body != nullptr) {
        // The solid colliders become the shape of the body itself. It has to be built before the
        // triggers, because addCollider looks up the body's record to keep the two apart.
        addBody(allocate(Record::Kind::Body, object, body->handle()), *body, solids, scale);
        hasBody = true;
    } else {
        for (const Collider* c : solids) addCollider(object, *c, scale, false, ridesOn);
    }
    for (const Collider* c : triggers) addCollider(object, *c, scale, body != nullptr, ridesOn);
    for (const StaticBoxSet* s : sets) addBoxSet(object, *s, scale);

    // Colliders below a body that came or went, or was rebuilt, ride on it or stand alone anew.
    if (hasBody || hadBody) markDescendants(*o);

    if (auto it = byObject.find(key); it == byObject.end() || it->second.empty()) {
        if (it != byObject.end()) byObject.erase(it);
        if (had) contacts.forget(key);
    }
}

// Inactive branches are skipped whole. Objects with only a box set are not marked, since a box set
// is built as fixed scenery whatever lies above it.
void PhysicsWorld::Impl::markDescendants(const SceneObject& object) {
    for (const ObjectRef& child : object.transform().children()) {
        const SceneObject* c = child.get();
        if (c == nullptr || !c->activeInHierarchy()) continue;
        if (!c->getComponents<Collider>().empty()) markDirty(child);
        markDescendants(*c);
    }
}

// Undoes every link to the record before freeing its slot: vehicles, ignore pairs on both sides,
// the component's index and Bullet's pointers. Taking the index out of byObject is left to the
// caller; rebuild does it beforehand.
void PhysicsWorld::Impl::removeRecord(std::uint32_t index) {
    Record* r = record(index);
    if (r == nullptr) return;
    vehicles.removeOnChassis(index);
    for (std::uint32_t other : r->ignoring) {
        Record* o = record(other);
        if (o == nullptr) continue;
        for (auto& ob : o->bodies) {
            // The other body's ignore list refers to this one by pointer and must let go before
            // the body is destroyed.
            for (auto& rb : r->bodies) ob->setIgnoreCollisionCheck(rb.get(), false);
        }
        // The slot will be reused. An index left behind would make ignorePair believe the next
        // record in this slot was already paired and skip it.
        std::erase(o->ignoring, index);
    }
    if (r->kind == Record::Kind::Body) {
        if (auto* rb = dynamic_cast<RigidBody*>(r->component.get())) {
            // A body rebuilt while it stays in the world (a collider added) keeps its motion.
            if (rb->live_ && !r->kinematic) {
                rb->velocity_ = toGlm(r->body()->getLinearVelocity());
                rb->angularVelocity_ = toGlm(r->body()->getAngularVelocity());
            }
            // Cleared only if the component still points at this slot, so a link to another record
            // survives.
            if (rb->record_ == index) {
                rb->record_ = 0;
                rb->recordSerial_ = 0;
            }
        }
    }
    for (auto& b : r->bodies) dynamics.removeRigidBody(b.get());
    records[index].reset();
    freeRecords.push_back(index);
}

// Builds one Bullet body from all the object's solid colliders and enters it into the world. The
// order matters: the user index and r.bodies must be set before applyFlags, which reads both, and
// the velocities come after it because it settles r.kinematic.
void PhysicsWorld::Impl::addBody(std::uint32_t index, RigidBody& rb, const std::vector<const Collider*>& solids,
                                 const glm::vec3& scale) {
    Record& r = *records[index];
    const Transform& t = world.get(r.object)->transform();
    btCollisionShape* root = nullptr;
    if (solids.empty()) {
        // A body without colliders still falls and takes forces; it touches nothing.
        r.shapes.push_back(std::make_unique<btEmptyShape>());
        root = r.shapes.back().get();
    } else if (solids.size() == 1 && solids.front()->shape(scale).center == glm::vec3(0.0f)) {
        // A lone collider centred on the object can be the body's shape directly. One with an
        // offset needs the compound below, as a Bullet shape has no offset of its own.
        r.shapes.push_back(makeShape(solids.front()->shape(scale)));
        root = r.shapes.back().get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        for (const Collider* c : solids) {
            // Children are placed relative to the object's origin, which therefore stays the
            // body's origin and centre of mass wherever the colliders sit.
            const ShapeDesc desc = c->shape(scale);
            r.shapes.push_back(makeShape(desc));
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(desc.center)), r.shapes.back().get());
        }
        root = compound.get();
        r.shapes.push_back(std::move(compound));
    }
    r.position = t.position();
    r.rotation = t.rotation();
    // The zero mass is a placeholder until applyFlags sets the real one. There is no motion state,
    // so poses are written to and read from the body's world transform.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, root);
    info.m_startWorldTransform = toBt(r.position, r.rotation);
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(static_cast<int>(index));
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);  // each body's gravity is its own
    r.bodies.push_back(std::move(body));
    applyFlags(r, rb, true);
    if (!r.kinematic) {
        // Restores the motion stored on the component, which removeRecord saved there if this is a
        // rebuild of a live dynamic body.
        r.body()->setLinearVelocity(toBt(rb.velocity_));
        r.body()->setAngularVelocity(toBt(rb.freezeRotation ? glm::vec3(0.0f) : rb.angularVelocity_));
    }
    rb.record_ = index;
    rb.recordSerial_ = r.serial;
    applyIgnores(index);
}

// Brings the Bullet body in line with the component, touching only what differs from the copies
// kept in the record. It runs for each body in each step, so unconditional writes would wake
// sleeping bodies all the time. With initial set, everything is applied and the body is added to
// the world for the first time.
void PhysicsWorld::Impl::applyFlags(Record& r, const RigidBody& rb, bool initial) {
    btRigidBody& b = *r.body();
    const float mass = std::max(rb.mass, kMinMass);
    const bool kinematic = rb.isKinematic;
    const bool motionChanged = initial || kinematic != r.kinematic;
    if (motionChanged || mass != r.mass) {
        // Bullet files bodies as static, kinematic or dynamic when they are added; a change of
        // kind takes them out and back in.
        if (motionChanged && !initial) dynamics.removeRigidBody(&b);
        // Must follow the removal above and precede addRigidBody below, since Bullet files the
        // body by the mass and flags it has when added.
        if (kinematic) {
            b.setMassProps(0.0f, btVector3(0, 0, 0));
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            // An empty shape has no inertia to calculate. It stays zero, which Bullet treats as
            // infinite, so torque does not turn such a body.
            if (b.getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
                b.getCollisionShape()->calculateLocalInertia(mass, inertia);
            b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            b.setMassProps(mass, inertia);
            b.updateInertiaTensor();
        }
        r.mass = mass;
        r.kinematic = kinematic;
        if (motionChanged) {
            // The collision group depends on the kind as well, so a body that switches is added
            // again with a new group and mask.
            r.group = kinematic ? kKinematic : kDynamic;
            dynamics.addRigidBody(&b, r.group, maskFor(r.group));
            // A kinematic body must stay awake, or Bullet would stop following the poses game code
            // gives it.
            if (kinematic) b.forceActivationState(DISABLE_DEACTIVATION);
            else {
                b.forceActivationState(ACTIVE_TAG);
                b.activate(true);
            }
            // A chassis must not fall asleep either. The lines above have just overwritten its
            // activation state, so this is set again after each change of kind.
            if (vehicles.onChassis(static_cast<std::uint32_t>(b.getUserIndex()))) b.forceActivationState(DISABLE_DEACTIVATION);
        }
    }
    const glm::vec3 g = rb.useGravity ? gravity : glm::vec3(0.0f);
    // Compares the gravity in effect, so both a new world gravity and a flipped useGravity are
    // caught here. A dynamic body is woken, as one asleep would otherwise hang where it rests.
    if (initial || motionChanged || g != r.gravityApplied) {
        b.setGravity(toBt(g));
        r.gravityApplied = g;
        r.gravity = rb.useGravity;
        if (!kinematic) b.activate(true);
    }
    if (initial || rb.drag != r.drag || rb.angularDrag != r.angularDrag) {
        b.setDamping(dampingFor(rb.drag), dampingFor(rb.angularDrag));
        r.drag = rb.drag;
        r.angularDrag = rb.angularDrag;
    }
    if (initial || rb.freezeRotation != r.freezeRotation) {
        b.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
        // A zero angular factor stops new spin but leaves the present one, which has to be cleared
        // separately.
        if (rb.freezeRotation) b.setAngularVelocity(btVector3(0, 0, 0));
        r.freezeRotation = rb.freezeRotation;
    }
}

// Adds one body without mass to a record that already has its group and trigger flag set, as both
// are read here. The shape must be owned by the record. offsets and bodies grow together, so entry
// i of one belongs to entry i of the other, which placeStatic relies on.
void PhysicsWorld::Impl::addStaticBody(std::uint32_t index, btCollisionShape& shape, const btTransform& offset) {
    Record& r = *records[index];
    const Transform& t = world.get(r.object)->transform();
    r.position = t.position();
    r.rotation = t.rotation();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &shape);
    // The offset is in the object's own space: with the object at (10, 0, 0) turned 90 degrees
    // about y, an offset of (1, 0, 0) puts the body at (10, 0, -1).
    info.m_startWorldTransform = toBt(r.position, r.rotation) * offset;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(static_cast<int>(index));
    int flags = body->getCollisionFlags();
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A collider riding on a rigid body moves every step: Bullet treats it as kinematic.
    if (rides(r.group)) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    dynamics.addRigidBody(body.get(), r.group, maskFor(r.group));
    if (rides(r.group)) body->forceActivationState(DISABLE_DEACTIVATION);
    r.offsets.push_back(offset);
    r.bodies.push_back(std::move(body));
}

// Makes the record for a collider that is not part of a body's shape: any trigger, or a solid one
// on an object without a live body.
void PhysicsWorld::Impl::addCollider(const ObjectRef& object, const Collider& collider, const glm::vec3& scale, bool onBody,
                                     const ObjectRef& ridesOn) {
    const std::uint32_t index = allocate(Record::Kind::Collider, object, collider.handle());
    Record& r = *records[index];
    const ShapeDesc desc = collider.shape(scale);
    const bool riding = static_cast<bool>(ridesOn);
    r.trigger = collider.isTrigger;
    // The group tells whether the collider moves with a body. A trigger is a body sensor when its
    // own object or an ancestor has the body, otherwise a plain sensor; a solid collider is a
    // rider below a body and static without one.
    if (collider.isTrigger) r.group = onBody || riding ? kBodySensor : kSensor;
    else r.group = riding ? kRider : kStatic;
    r.shapes.push_back(makeShape(desc));
    addStaticBody(index, *r.shapes.back(), btTransform(btQuaternion::getIdentity(), toBt(desc.center)));
    // What rides on a body never touches that body (nor a trigger the body's own object).
    const ObjectRef carrier = riding ? ridesOn : (onBody ? object : ObjectRef{});
    if (carrier) {
        if (const auto it = byObject.find(objectKey(carrier)); it != byObject.end()) {
            for (std::uint32_t other : std::vector<std::uint32_t>(it->second)) {
                if (const Record* o = record(other); o != nullptr && o->kind == Record::Kind::Body) ignorePair(index, other);
            }
        }
    }
    applyIgnores(index);
}

// Makes a single record for the whole set, with one Bullet body per box. The centres decide how
// many; a missing size counts as 1 on each side and a missing rotation as none.
void PhysicsWorld::Impl::addBoxSet(const ObjectRef& object, const StaticBoxSet& set, const glm::vec3& scale) {
    const std::uint32_t index = allocate(Record::Kind::BoxSet, object, set.handle());
    Record& r = *records[index];
    r.group = kStatic;
    // Boxes of the same size share one shape.
    std::map<std::array<float, 3>, btCollisionShape*> bySize;
    const glm::vec3 absScale = glm::abs(scale);
    for (std::size_t i = 0; i < set.centers.size(); ++i) {
        const glm::vec3 size = (i < set.sizes.size() ? set.sizes[i] : glm::vec3(1.0f)) * absScale;
        const glm::quat rotation = i < set.rotations.size() ? eulerToQuat(set.rotations[i]) : glm::quat(1, 0, 0, 0);
        btCollisionShape*& shape = bySize[{size.x, size.y, size.z}];
        if (shape == nullptr) {
            ShapeDesc desc;
            desc.kind = ShapeDesc::Kind::Box;
            desc.halfExtents = size * 0.5f;
            r.shapes.push_back(makeShape(desc));
            shape = r.shapes.back().get();
        }
        // Centres take the signed scale and sizes the absolute one. With scale (-2, 1, 1) a unit
        // box at (2, 0, 0) is mirrored to (-4, 0, 0), and its half extents are (1, 0.5, 0.5), not
        // negative.
        addStaticBody(index, *shape, toBt(set.centers[i] * scale, rotation));
    }
}

// Moves every body of the record to follow its object, then notes the pose so that syncBefore
// leaves it alone until the transform changes again.
void PhysicsWorld::Impl::placeStatic(Record& r, const glm::vec3& position, const glm::quat& rotation) {
    const btTransform pose = toBt(position, rotation);
    for (std::size_t i = 0; i < r.bodies.size(); ++i) {
        btRigidBody& b = *r.bodies[i];
        const btTransform at = pose * r.offsets[i];
        b.setWorldTransform(at);
        // A rider keeps its previous pose as the start of the step, so Bullet derives its velocity
        // and it pushes what it meets; scenery simply stands somewhere else.
        if (!rides(r.group)) b.setInterpolationWorldTransform(at);
        // Needed because the constructor turned off the automatic refresh of all bounds; without
        // it, queries and contacts would look for a resting body in its old place.
        dynamics.updateSingleAabb(&b);
    }
    r.position = position;
    r.rotation = rotation;
}

// Applies the stored rules to a record just made, which is what lets a rule outlast rebuilds. The
// record may be on either side, so both are tested, and the scan covers all records because the
// other side can be any descendant of rule.b.
void PhysicsWorld::Impl::applyIgnores(std::uint32_t index) {
    const Record* r = record(index);
    if (r == nullptr || r->kind == Record::Kind::BoxSet) return;
    for (const IgnoreRule& rule : ignores) {
        const bool isA = r->object == rule.a;
        const bool inB = inTree(world, r->object, rule.b);
        if (!isA && !inB) continue;
        for (std::uint32_t other = 1; other < records.size(); ++other) {
            const Record* o = record(other);
            if (o == nullptr || other == index || o->kind == Record::Kind::BoxSet) continue;
            if ((isA && inTree(world, o->object, rule.b)) || (inB && o->object == rule.a)) ignorePair(index, other);
        }
    }
}

// Sets the pair up in both directions, in Bullet and in the two ignoring lists, which removeRecord
// uses to undo it. Both lists are written together, so looking in one is enough to tell that the
// pair exists.
void PhysicsWorld::Impl::ignorePair(std::uint32_t x, std::uint32_t y) {
    Record* rx = record(x);
    Record* ry = record(y);
    if (rx == nullptr || ry == nullptr || x == y) return;
    if (std::find(rx->ignoring.begin(), rx->ignoring.end(), y) != rx->ignoring.end()) return;
    btOverlappingPairCache* pairs = broadphase.getOverlappingPairCache();
    for (auto& bx : rx->bodies) {
        for (auto& by : ry->bodies) {
            bx->setIgnoreCollisionCheck(by.get(), true);
            by->setIgnoreCollisionCheck(bx.get(), true);
            // A pair that already touches keeps its contact points unless they are dropped now.
            if (bx->getBroadphaseHandle() != nullptr && by->getBroadphaseHandle() != nullptr) {
                if (btBroadphasePair* p = pairs->findPair(bx->getBroadphaseHandle(), by->getBroadphaseHandle())) {
                    pairs->cleanOverlappingPair(*p, &dispatcher);
                }
            }
        }
    }
    rx->ignoring.push_back(y);
    ry->ignoring.push_back(x);
}

// Drops a rule as soon as either of its objects is gone, so the list does not grow with every
// object that was ever named.
void PhysicsWorld::Impl::pruneIgnores() {
    std::erase_if(ignores, [&](const IgnoreRule& rule) { return world.get(rule.a) == nullptr || world.get(rule.b) == nullptr; });
}

// Carries changes made by game code into Bullet. A transform that differs from the pose last noted
// in the record must have been moved since; the comparison is exact, which works because syncAfter
// notes what the transform reads back.
void PhysicsWorld::Impl::syncBefore() {
    for (std::size_t i = 1; i < records.size(); ++i) {
        Record* r = records[i].get();
        if (r == nullptr) continue;
        const SceneObject* o = world.get(r->object);
        if (o == nullptr) {
            // Only marked here, because rebuilding would change the records under this loop;
            // physicsStep flushes again straight afterwards.
            markDirty(r->object);
            continue;
        }
        const Transform& t = o->transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        if (r->kind != Record::Kind::Body) {
            if (p != r->position || q != r->rotation) placeStatic(*r, p, q);
            continue;
        }
        btRigidBody& b = *r->body();
        if (const auto* rb = static_cast<const RigidBody*>(world.get(r->component))) applyFlags(*r, *rb, false);
        if (p != r->position || q != r->rotation) {
            const btTransform pose = toBt(p, q);
            b.setWorldTransform(pose);
            // A kinematic body keeps its previous pose as the start of this step's motion, so
            // Bullet derives its velocity and it pushes what it meets; a dynamic one jumps.
            if (!r->kinematic) {
                b.setInterpolationWorldTransform(pose);
                b.activate(true);
            }
            r->position = p;
            r->rotation = q;
        }
        // Kept from before the step, because contacts resolved during it change the live velocity.
        r->velocityBefore = toGlm(b.getLinearVelocity());
    }
}

// Only dynamic bodies write back, as a kinematic one gets its pose from the transform. A sleeping
// body has not moved, so its transform is left untouched.
void PhysicsWorld::Impl::syncAfter() {
    for (std::size_t i = 1; i < records.size(); ++i) {
        Record* r = records[i].get();
        if (r == nullptr || r->kind != Record::Kind::Body || r->kinematic) continue;
        const btRigidBody& b = *r->body();
        if (!b.isActive()) continue;
        SceneObject* o = world.get(r->object);
        if (o == nullptr) continue;
        Transform& t = o->transform();
        const btTransform& pose = b.getWorldTransform();
        t.setPositionAndRotation(toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
        // Read back what the transform holds (a child's world pose goes through its parent), so
        // the next step sees a change only when game code made one.
        r->position = t.position();
        r->rotation = t.rotation();
    }
}

// The full list of new contacts is gathered before the first event goes out, so a handler that
// destroys objects or runs a query does not disturb the loop. Each side hears of the other, with
// the normal reversed for the second.
void PhysicsWorld::Impl::deliverContacts() {
    const std::vector<ContactBegin> began = contacts.update(dispatcher, records);
    for (const ContactBegin& c : began) {
        world.sendContact(c.a, Contact{c.b, c.point, c.normal, c.relativeSpeed}, c.trigger);
        world.sendContact(c.b, Contact{c.a, c.point, -c.normal, c.relativeSpeed}, c.trigger);
    }
}

// --- PhysicsWorld --------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

// Defined here, where Impl is complete; the unique_ptr in the header could not delete it
// otherwise.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(World& world) { return world.services().get<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::find(const World& world) { return world.findSystem<PhysicsWorld>(); }

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

// Existing bodies pick the new value up in the next syncBefore, through applyFlags, which also
// wakes the dynamic ones.
void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    impl_->gravity = gravity;
    impl_->dynamics.setGravity(toBt(gravity));
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                bool includeTriggers) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(length) || !std::isfinite(maxDistance)) return std::nullopt;
    impl_->flush();
    const btVector3 from = toBt(origin);
    // The direction need not be a unit vector. From (0, 5, 0) along (0, -2, 0) with maxDistance 10
    // the ray ends at (0, -5, 0); a floor at y = 0 is hit at fraction 0.5, so the distance is 5.
    const btVector3 to = toBt(origin + direction / length * maxDistance);
    btCollisionWorld::ClosestRayResultCallback ray(from, to);
    // Bullet tests the filter both ways: the mask must contain the object's group, and the
    // object's own mask must accept dynamic bodies, as which the ray passes.
    ray.m_collisionFilterGroup = kDynamic;
    ray.m_collisionFilterMask = includeTriggers ? kAllGroups : (kDynamic | kStatic | kKinematic);
    impl_->dynamics.rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    // An object without an index has -1 in Bullet. Clamped to 0 it meets the empty slot and reads
    // as no record.
    const Record* r = impl_->record(static_cast<std::uint32_t>(std::max(ray.m_collisionObject->getUserIndex(), 0)));
    if (r == nullptr) return std::nullopt;
    return RaycastHit{r->object, toGlm(ray.m_hitPointWorld), glm::normalize(toGlm(ray.m_hitNormalWorld)),
                      ray.m_closestHitFraction * maxDistance};
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const glm::vec3& origin, const glm::vec3& direction, float radius,
                                                   float maxDistance, const CastFilter& filter) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f) || !std::isfinite(length) || !std::isfinite(maxDistance) ||
        !std::isfinite(radius))
        return std::nullopt;
    impl_->flush();
    const glm::vec3 way = direction / length;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + way * maxDistance);
    // Narrows Bullet's nearest-hit search in two places: needsCollision drops whole objects before
    // any shape test, and addSingleResult drops single hits by their direction.
    struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
        Sweep(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
        const PhysicsWorld::Impl* impl = nullptr;
        const CastFilter* filter = nullptr;
        btVector3 way;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
            if (!filter->ignore) return true;
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const Record* r = impl->record(static_cast<std::uint32_t>(std::max(object->getUserIndex(), 0)));
            if (r == nullptr) return false;
            // Climbs from the object to its root, so a collider anywhere below the ignored object
            // is passed.
            for (ObjectRef at = r->object; const SceneObject* o = at.get(); at = o->transform().parent()) {
                if (at == filter->ignore) return false;
            }
            return true;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
            // Touching a surface it moves away from (one it started in) is no hit.
            const btVector3 normal = normalInWorldSpace ? hit.m_hitNormalLocal
                                                        : hit.m_hitCollisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
            // A sphere resting on the ground, normal (0, 1, 0), and cast along (1, 0, 0) gives 0
            // and slides on; cast downwards it gives -1 and hits. Returning the fraction unchanged
            // lets the sweep go on looking for other hits.
            if (normal.dot(way) >= 0.0f) return m_closestHitFraction;
            return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
        }
    } sweep(from, to);
    sweep.impl = impl_.get();
    sweep.filter = &filter;
    sweep.way = toBt(way);
    sweep.m_collisionFilterGroup = kDynamic;
    sweep.m_collisionFilterMask = filter.sceneryOnly ? kStatic : (kDynamic | kStatic | kKinematic);
    btSphereShape sphere(radius);
    impl_->dynamics.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                    sweep);
    if (!sweep.hasHit()) return std::nullopt;
    const Record* r = impl_->record(static_cast<std::uint32_t>(std::max(sweep.m_hitCollisionObject->getUserIndex(), 0)));
    if (r == nullptr) return std::nullopt;
    // The fraction is that of the centre's path, so the distance is how far the centre travelled
    // and not how far away the hit point is.
    return RaycastHit{r->object, toGlm(sweep.m_hitPointWorld), glm::normalize(toGlm(sweep.m_hitNormalWorld)),
                      sweep.m_closestHitFraction * maxDistance};
}

// Tests a temporary object that is not added to the world, and gathers user indices during the
// test to resolve them to objects afterwards.
std::vector<ObjectRef> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, bool includeTriggers) {
    std::vector<ObjectRef> out;
    if (!(radius > 0.0f) || !std::isfinite(radius)) return out;
    impl_->flush();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    struct Collect : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        std::vector<int> hits;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int, const btCollisionObjectWrapper* b,
                                 int, int) override {
            // Bullet may pass the probe as either of the two, so the other one has to be picked
            // out.
            const btCollisionObject* other = a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
            hits.push_back(other->getUserIndex());
            return 0;
        }
    } collect;
    collect.probe = &probe;
    collect.m_collisionFilterGroup = kDynamic;
    collect.m_collisionFilterMask = includeTriggers ? kAllGroups : (kDynamic | kStatic | kKinematic);
    impl_->dynamics.contactTest(&probe, collect);

    std::vector<std::pair<std::uint64_t, ObjectRef>> found;
    for (int index : collect.hits) {
        if (const Record* r = impl_->record(static_cast<std::uint32_t>(std::max(index, 0))))
            found.emplace_back(objectKey(r->object), r->object);
    }
    // One object can be hit several times, by several contact points or colliders. Sorting by key
    // puts these side by side for unique and also fixes the order: keys 7, 3, 7 become 3, 7.
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    found.erase(std::unique(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
                found.end());
    out.reserve(found.size());
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

// Stores a rule and applies it to what exists now. The rule is one-sided, as only b brings its
// descendants along, so (a, b) and (b, a) are different rules and both may be stored.
void PhysicsWorld::ignoreCollisions(ObjectRef a, ObjectRef b) {
    if (!a || !b) return;
    for (const Impl::IgnoreRule& rule : impl_->ignores) {
        if (rule.a == a && rule.b == b) return;
    }
    impl_->flush();
    impl_->ignores.push_back({a, b});
    const auto it = impl_->byObject.find(objectKey(a));
    // With no records for a yet there is nothing to pair; the stored rule takes effect when its
    // colliders are built.
    if (it == impl_->byObject.end()) return;
    for (std::uint32_t index : std::vector<std::uint32_t>(it->second)) impl_->applyIgnores(index);
}

VehicleId PhysicsWorld::addVehicle(RigidBody& chassis, const VehicleSetup& setup) {
    // Has to come before chassis.record_ is read, since it may rebuild the chassis and give it
    // another record.
    btRigidBody* body = impl_->bodyOf(chassis);
    if (body == nullptr) return {};
    return impl_->vehicles.add(chassis.record_, *body, setup);
}

bool PhysicsWorld::hasVehicle(VehicleId id) const { return impl_->vehicles.has(id); }

void PhysicsWorld::removeVehicle(VehicleId id) { impl_->vehicles.remove(id); }

void PhysicsWorld::driveWheel(VehicleId id, int wheel, float engineForce, float brakeForce, float steeringDegrees) {
    // Bullet's brake is the largest impulse a wheel may take in one step.
    impl_->vehicles.drive(id, wheel, engineForce, std::max(brakeForce, 0.0f) * impl_->world.time().fixedDeltaTime,
                          glm::radians(steeringDegrees));
}

VehicleState PhysicsWorld::vehicleState(VehicleId id) const { return impl_->vehicles.state(id); }

// Reads heights from the scene transforms and does not flush, so it may meet records whose object
// is already gone or inactive; those are left out.
std::vector<ObjectRef> PhysicsWorld::bodiesBelow(float y) const {
    std::vector<ObjectRef> out;
    for (const auto& r : impl_->records) {
        if (!r || r->kind != Record::Kind::Body || r->kinematic) continue;
        const SceneObject* o = impl_->world.get(r->object);
        if (o != nullptr && o->activeInHierarchy() && o->transform().position().y < y) out.push_back(r->object);
    }
    return out;
}

// Counts body records as they stand, without applying pending changes.
std::size_t PhysicsWorld::bodyCount() const {
    std::size_t n = 0;
    for (const auto& r : impl_->records) n += (r && r->kind == Record::Kind::Body) ? 1 : 0;
    return n;
}

// Counts Bullet objects, not records, so each box of a box set and each separate trigger adds one.
std::size_t PhysicsWorld::collisionObjectCount() const {
    return static_cast<std::size_t>(impl_->dynamics.getNumCollisionObjects());
}

void PhysicsWorld::physicsStep(World&, float dt) {
    impl_->flush();
    impl_->syncBefore();
    impl_->flush();  // objects found gone while syncing
    // Zero substeps makes Bullet take dt as one single step, with no time carried over to the next
    // call and no interpolated poses.
    impl_->dynamics.stepSimulation(dt, 0, dt);
    // Poses are written back before the events go out, so contact handlers see transforms as they
    // are after the step.
    impl_->syncAfter();
    impl_->deliverContacts();
}

void PhysicsWorld::frameEnd(World&) {
    // Applies what was marked since the last step, so destroyed objects leave Bullet at the end of
    // the frame and do not wait for another step or query.
    impl_->flush();
    impl_->pruneIgnores();
}

// Only queues the object. Nothing is rebuilt during the call, so a component may report several
// edits in a row and be read once, in its final state.
void PhysicsWorld::objectChanged(ObjectRef object) { impl_->markDirty(object); }

}  // namespace iron
