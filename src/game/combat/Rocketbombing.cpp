#include "game/combat/Rocketbombing.h"

#include "platform/core/World.h"
#include "platform/packages/ProjectileDamage.h"
#include "platform/packages/ProjectileMover.h"
#include "platform/physics/RigidBody.h"

namespace ironshift {

void Rocketbombing::onfirerocket() {
    player->playOneShot(rocketsound);
    const iron::Transform& muzzle = muzzlePoint->transform();
    const iron::ObjectRef rocket = world().spawn(bullet, muzzle.position(), muzzle.rotation());
    // The rocket leaves the form it is fired from: its damage and mover belong to that form, so
    // the rocket does not go off against the shooter's own collider on its way out.
    const iron::ObjectRef shooter = muzzle.root();
    for (const iron::Ref<iron::ProjectileDamage>& damage : rocket->getComponents<iron::ProjectileDamage>()) {
        if (!damage->Owner) damage->Owner = shooter;
    }
    if (iron::Ref<iron::ProjectileMover> mover = rocket->getComponent<iron::ProjectileMover>(); mover && !mover->Owner) {
        mover->Owner = shooter;
    }
    rocket->getComponent<iron::RigidBody>()->setVelocity(muzzle.forward() * speed);
}

void Rocketbombing::describe(iron::TypeBuilder<Rocketbombing>& t) {
    t.name("Rocketbombing")
        .field("bullet", &Rocketbombing::bullet)
        .field("muzzlePoint", &Rocketbombing::muzzlePoint)
        .field("speed", &Rocketbombing::speed)
        .field("rocketsound", &Rocketbombing::rocketsound)
        .field("player", &Rocketbombing::player)
        .method("onfirerocket", &Rocketbombing::onfirerocket);
}

}  // namespace ironshift
