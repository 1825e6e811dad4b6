/*
 * Turns a projectile's first valid contact into damage, an optional blast and its own removal.
 * Solid and trigger contacts both go through strike, which drops those that are no hit, and then
 * to detonate, which other code may also call directly. The spent_ flag joins them: once it is
 * set, both return at once.
 */
#include "platform/packages/ProjectileDamage.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/StaticBoxSet.h"

namespace iron {

namespace {

// Something a shot can hit: a solid collider, not only trigger zones.
bool isSolid(const SceneObject& o) {
    for (const Ref<Collider>& c : o.getComponents<Collider>()) {
        if (c->inWorld() && !c->isTrigger) return true;
    }
    // A StaticBoxSet counts as solid by being there; no flag of it is checked.
    return static_cast<bool>(o.getComponent<StaticBoxSet>());
}

}  // namespace

// False when `other` is gone or Owner is empty, so a shot without an owner spares nothing.
bool ProjectileDamage::ownedBy(const ObjectRef& other) const {
    const SceneObject* o = other.get();
    return o != nullptr && Owner && o->transform().isChildOf(Owner);
}

void ProjectileDamage::keepOwnerApart() {
    // Runs at the start and again each physics step, so an Owner set or changed after onStart
    // still takes effect. apartFrom_ limits the physics call to once per new owner.
    if (apartFrom_ == Owner || !Owner) return;
    PhysicsWorld::of(world()).ignoreCollisions(objectRef(), Owner);
    apartFrom_ = Owner;
}

void ProjectileDamage::onStart() { keepOwnerApart(); }

void ProjectileDamage::onPhysicsStep() { keepOwnerApart(); }

void ProjectileDamage::onCollision(const Contact& contact) { strike(contact.other, false); }

void ProjectileDamage::onTrigger(const Contact& contact) { strike(contact.other, true); }

void ProjectileDamage::strike(const ObjectRef& other, bool trigger) {
    const SceneObject* o = other.get();
    if (spent_ || o == nullptr || ownedBy(other)) return;
    // A trigger contact can also mean that the shot's own collider is the trigger, so it still
    // counts if the other object has something solid.
    if (trigger && !isSolid(*o)) return;
    // Shots fired together from one muzzle touch each other first; they are not each other's target.
    if (Owner) {
        for (const Ref<ProjectileDamage>& d : o->getComponents<ProjectileDamage>()) {
            if (d->Owner == Owner) return;
        }
    }
    detonate(other);
}

void ProjectileDamage::detonate(ObjectRef what) {
    if (spent_) return;
    // Set before any message goes out, so a handler that calls detonate again gets nothing
    // further.
    spent_ = true;
    const glm::vec3 at = transform().position();
    if (SceneObject* hit = what.get()) hit->sendMessage("ApplyDamage", Damage);
    if (ExplosionRadius > 0.0f) {
        for (const ObjectRef& near : PhysicsWorld::of(world()).overlapSphere(at, ExplosionRadius)) {
            // `what` has already had its damage above. The others get the full Damage, whatever
            // their distance.
            if (near == what || near == objectRef() || ownedBy(near)) continue;
            if (SceneObject* o = near.get()) o->sendMessage("ApplyDamage", Damage);
        }
    }
    if (Explosion) {
        const ObjectRef blast = world().spawn(Explosion, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (ExplosionLifeTime > 0.0f) world().destroy(blast, ExplosionLifeTime);
    }
    // Out of play at once, so the remaining steps of this frame neither move it nor let it hit again.
    object().setActive(false);
    world().destroy(objectRef());
}

void ProjectileDamage::describe(TypeBuilder<ProjectileDamage>& t) {
    t.name("ProjectileDamage")
        .field("Damage", &ProjectileDamage::Damage)
        .field("ExplosionRadius", &ProjectileDamage::ExplosionRadius)
        .field("Owner", &ProjectileDamage::Owner)
        .field("Explosion", &ProjectileDamage::Explosion)
        .field("ExplosionLifeTime", &ProjectileDamage::ExplosionLifeTime)
        .state("spent", &ProjectileDamage::spent_);
}

}  // namespace iron
