/*
 * Contacts come in through onTrigger, which filters them by tag and hands on to EnemyHealth; that
 * method is also registered by name, and a call made that way skips the tag test.
 */
#include "game/combat/ShooterHealth.h"

#include "game/combat/EnemyShoot.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace ironshift {

void EnemyHealthCheck::onTrigger(const iron::Contact& contact) {
    const iron::SceneObject* other = contact.other.get();
    if (other == nullptr || other->tag() != "PlayerHand") return;
    log("Collider:" + other->tag());
    EnemyHealth();
}

void EnemyHealthCheck::EnemyHealth() {
    // The comparison is exact: a fill of 0.01 still counts as alive.
    if (HealthBar->getComponent<iron::Image>()->fillAmount != 0.0f) return;
    getComponent<EnemyShoot>()->Die();
    world().destroy(handle());
}

template <class T>
void EnemyHealthCheck::describeHealth(iron::TypeBuilder<T>& t) {
    // The member pointers name the base, so both types register the same names.
    t.field("HealthBar", &EnemyHealthCheck::HealthBar)
        .field("Target", &EnemyHealthCheck::Target)
        .method("EnemyHealth", &EnemyHealthCheck::EnemyHealth);
}

void ShooterHealth1::describe(iron::TypeBuilder<ShooterHealth1>& t) {
    t.name("ShooterHealth1");
    describeHealth(t);
}

void ShooterHealth::describe(iron::TypeBuilder<ShooterHealth>& t) {
    t.name("ShooterHealth");
    describeHealth(t);
}

}  // namespace ironshift
