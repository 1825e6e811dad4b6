/*
 * Turns soldiers towards two watched objects and removes them when they die. Both types run the
 * same two checks, one in the physics step and the other per frame, and share the range test, the
 * turn and the removal. The checks run in list order, so a later turn replaces an earlier one.
 */
#include "game/combat/EnemyShoot.h"

#include "game/combat/CombatLookups.h"
#include "platform/core/World.h"

namespace ironshift {

namespace {

// A target closer than this is faced.
constexpr float kSightRange = 60.0f;
// The soldier is removed this long after its death.
constexpr float kRemovalSeconds = 5.0f;

bool near(const iron::Transform& self, const iron::ObjectRef& target) {
    // The distance includes height and the limit is exclusive: a target 48 units away and 36 above
    // is exactly 60 off and is ignored.
    return glm::distance(self.position(), target->transform().position()) < kSightRange;
}

}  // namespace

bool EnemyAim::faceIfNear(const iron::ObjectRef& target) {
    if (!near(transform(), target)) return false;
    const glm::vec3 at = target->transform().position();
    // Using the soldier's own height keeps it upright: from y = 0, a target at (10, 8, 0) is
    // looked at as (10, 0, 0).
    transform().lookAt({at.x, transform().position().y, at.z});
    return true;
}

void EnemyAim::removeAfterDeath() {
    world().destroy(shoot);
    world().destroy(objectRef(), kRemovalSeconds);
}

// The two steps are independent: a list without a second entry still turns to the first.
void EnemyShoot::onPhysicsStep() {
    // With an empty list this throws, and neither target is handled in this step.
    const iron::ObjectRef& first = entry(Target, 0, "Target");
    if (near(transform(), first)) {
        logDebug("looking1");
        faceIfNear(first);
        logDebug("1");
    }
    const iron::ObjectRef& second = entry(Target, 1, "Target");
    if (near(transform(), second)) {
        logDebug("looking1");
        faceIfNear(second);
    }
}

void EnemyShoot::Die() {
    anim->setTrigger("Dead");
    removeAfterDeath();
}

void EnemyShoot1::onFrame() {
    const iron::ObjectRef& first = entry(Target, 0, "Target");
    if (near(transform(), first)) {
        logDebug("looking1");
        faceIfNear(first);
    }
    const iron::ObjectRef& second = entry(Target, 1, "Target");
    if (near(transform(), second)) {
        logDebug("looking2");
        faceIfNear(second);
    }
}

void EnemyShoot1::Die() { removeAfterDeath(); }

template <class T>
void EnemyAim::describeAim(iron::TypeBuilder<T>& t) {
    // Binding members of the base keeps the field names the same for both types.
    t.field("Target", &EnemyAim::Target).field("anim", &EnemyAim::anim).field("shoot", &EnemyAim::shoot);
}

void EnemyShoot::describe(iron::TypeBuilder<EnemyShoot>& t) {
    t.name("EnemyShoot");
    describeAim(t);
    t.method("Die", &EnemyShoot::Die);
}

void EnemyShoot1::describe(iron::TypeBuilder<EnemyShoot1>& t) {
    t.name("EnemyShoot1");
    describeAim(t);
    t.method("Die", &EnemyShoot1::Die);
}

}  // namespace ironshift
