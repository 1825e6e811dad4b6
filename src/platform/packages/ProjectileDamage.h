#pragma once
// A projectile's damage on contact. When it touches something that is not its owner's (the Owner
// object or anything below it) nor another shot of the same owner, it calls "ApplyDamage" with
// `Damage` (sendMessage) on the object it hit; when `ExplosionRadius` is above 0 it also calls it
// on every other object with a collider within that radius, each once. Then it spawns its
// `Explosion` where it is and removes itself. Its owner's colliders are kept out of its way in the
// physics too, so a shot leaves its muzzle cleanly. Passing through a trigger zone is no hit.

#include "platform/core/ComponentKit.h"

namespace iron {

class ProjectileDamage : public Component {
public:
    int Damage = 20;
    float ExplosionRadius = 0.0f;  // m; 0 damages only what it hits
    ObjectRef Owner;
    TemplateRef Explosion;           // spawned at the point of impact (optional)
    float ExplosionLifeTime = 0.0f;  // s the explosion copy lives; 0 leaves that to the template

    // Detonates now, as if it had hit `what` (null: nothing in particular).
    void detonate(ObjectRef what);
    // It has gone off; later contacts do nothing.
    bool spent() const { return spent_; }

    void onStart();
    void onPhysicsStep();
    void onCollision(const Contact& contact);
    void onTrigger(const Contact& contact);
    static void describe(TypeBuilder<ProjectileDamage>& t);

private:
    void strike(const ObjectRef& other, bool trigger);
    bool ownedBy(const ObjectRef& other) const;
    void keepOwnerApart();

    bool spent_ = false;
    ObjectRef apartFrom_;  // the owner the physics already keeps apart
};

}  // namespace iron
