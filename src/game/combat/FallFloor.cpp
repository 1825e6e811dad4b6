/*
 * Checks each physics step for bodies below a height, destroying those not tagged "Player" and
 * reporting the player's fall once.
 */
#include "game/combat/FallFloor.h"

#include "game/combat/CombatLookups.h"
#include "game/level/GameDialogs_KR38.h"
#include "platform/physics/PhysicsWorld.h"

namespace ironshift {

void FallFloor::onPhysicsStep() {
    for (const iron::ObjectRef& body : iron::PhysicsWorld::of(world()).bodiesBelow(floorHeight)) {
        const iron::SceneObject* o = body.get();
        if (o == nullptr) continue;
        if (o->tag() != "Player") {
            world().destroy(body);
            continue;
        }
        if (failed_) continue;
        // Set before the dialog lookup: the player stays below on later steps, and neither that
        // nor a failed lookup may ask again.
        failed_ = true;
        log("fell");
        levelDialogs(world()).failBecause(failReason::kLeftTheCity);
    }
}

void FallFloor::describe(iron::TypeBuilder<FallFloor>& t) {
    t.name("FallFloor").field("floorHeight", &FallFloor::floorHeight).state("failed", &FallFloor::failed_);
}

}  // namespace ironshift
