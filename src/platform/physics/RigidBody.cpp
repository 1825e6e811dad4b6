/*
 * Connects the component to its Bullet body, which the physics world holds and which may not
 * exist. Enabling, disabling and destroying only report the object as changed; the body is looked
 * up through bodyOf() at each use, and no pointer to it is kept here. The velocity setters write
 * both the component's own copy and the body, while the getters ask the body first and fall back
 * on the copy. Forces have no such copy, so without a movable body they are dropped.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/PhysicsWorldImpl.h"

namespace iron {

using bullet::toBt;
using bullet::toGlm;

void RigidBody::onEnable() {
    // Set before the notice, so code that reads inWorld() during the call already sees the new
    // state.
    live_ = true;
    PhysicsWorld::of(world()).objectChanged(objectRef());
}

void RigidBody::onDisable() {
    live_ = false;
    // A body that leaves the world comes back at rest.
    velocity_ = glm::vec3(0.0f);
    // The setters store their values here even while a body exists, so without this reset an old
    // setting would return with the body.
    angularVelocity_ = glm::vec3(0.0f);
    if (PhysicsWorld* p = PhysicsWorld::find(world())) p->objectChanged(objectRef());
}

void RigidBody::onDestroy() {
    if (PhysicsWorld* p = PhysicsWorld::find(world())) p->objectChanged(objectRef());
}

// The body answers first because each step may change its speed; velocity_ is written here only by
// setVelocity() and onDisable() and does not follow the motion.
glm::vec3 RigidBody::velocity() const {
    if (PhysicsWorld* p = PhysicsWorld::find(world())) {
        if (const btRigidBody* b = p->impl_->bodyOf(*this)) return toGlm(b->getLinearVelocity());
    }
    return velocity_;
}

void RigidBody::setVelocity(const glm::vec3& velocity) {
    velocity_ = velocity;
    if (PhysicsWorld* p = PhysicsWorld::find(world())) {
        // For a static or kinematic body the value goes no further than velocity_.
        if (btRigidBody* b = p->impl_->bodyOf(*this); b != nullptr && !b->isStaticOrKinematicObject()) {
            b->setLinearVelocity(toBt(velocity));
            b->activate(true);
        }
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    if (PhysicsWorld* p = PhysicsWorld::find(world())) {
        if (const btRigidBody* b = p->impl_->bodyOf(*this)) return toGlm(b->getAngularVelocity());
    }
    return angularVelocity_;
}

void RigidBody::setAngularVelocity(const glm::vec3& radiansPerSecond) {
    angularVelocity_ = radiansPerSecond;
    if (PhysicsWorld* p = PhysicsWorld::find(world())) {
        if (btRigidBody* b = p->impl_->bodyOf(*this); b != nullptr && !b->isStaticOrKinematicObject()) {
            // With freezeRotation set the body gets zero spin, though angularVelocity_ keeps the
            // value asked for.
            b->setAngularVelocity(freezeRotation ? btVector3(0, 0, 0) : toBt(radiansPerSecond));
            b->activate(true);
        }
    }
}

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
    PhysicsWorld* p = PhysicsWorld::find(world());
    // The field is tested as well as the body's own flag below, since a changed isKinematic takes
    // effect on the body only before the next step.
    if (p == nullptr || isKinematic) return;
    btRigidBody* b = p->impl_->bodyOf(*this);
    if (b == nullptr || b->isStaticOrKinematicObject()) return;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so it is multiplied in first: at 2 kg the
            // inverse mass is 0.5, and 3 m/s^2 becomes 6 N. Static bodies, whose inverse mass is
            // 0, have already returned.
            b->applyCentralForce(f / b->getInvMass());
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + f);
            break;
    }
    // Bullet does not move a sleeping body, so a push must also wake it.
    b->activate(true);
}

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    PhysicsWorld* p = PhysicsWorld::find(world());
    if (p == nullptr || isKinematic || freezeRotation) return;
    btRigidBody* b = p->impl_->bodyOf(*this);
    if (b == nullptr || b->isStaticOrKinematicObject()) return;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        // Without regard to mass or shape: the spin grows by torque x step.
        case ForceMode::Acceleration:
            // With a step of 0.02 s, a torque of 10 adds 0.2 rad/s on each call, at once.
            b->setAngularVelocity(b->getAngularVelocity() + t * world().time().fixedDeltaTime);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t);
            break;
    }
    b->activate(true);
}

void RigidBody::wakeUp() {
    if (PhysicsWorld* p = PhysicsWorld::find(world())) {
        if (btRigidBody* b = p->impl_->bodyOf(*this)) b->activate(true);
    }
}

bool RigidBody::isSleeping() const {
    if (PhysicsWorld* p = PhysicsWorld::find(world())) {
        // A body barred from deactivation, such as a vehicle's chassis, is in another state and so
        // reports false.
        if (const btRigidBody* b = p->impl_->bodyOf(*this)) return b->getActivationState() == ISLAND_SLEEPING;
    }
    return false;
}

bool RigidBody::inWorld() const { return live_; }

// The velocities are computed through the getters, so a reader gets the body's present motion and
// not the stored copies.
void RigidBody::describe(TypeBuilder<RigidBody>& t) {
    t.name("RigidBody")
        .field("mass", &RigidBody::mass)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("freezeRotation", &RigidBody::freezeRotation)
        .computed("velocity", [](const RigidBody& b) { return b.velocity(); })
        .computed("angularVelocity", [](const RigidBody& b) { return b.angularVelocity(); })
        .computed("sleeping", [](const RigidBody& b) { return b.isSleeping(); })
        .computed("inWorld", [](const RigidBody& b) { return b.inWorld(); })
        .method("setKinematic", &RigidBody::setKinematic)
        .method("setUseGravity", &RigidBody::setUseGravity)
        .method("wakeUp", &RigidBody::wakeUp);
}

}  // namespace iron
