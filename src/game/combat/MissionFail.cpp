/*
 * Asks for the failure dialog when an object tagged "Player" touches the trigger; no flag is kept,
 * so unlike FallFloor each new contact asks again.
 */
#include "game/combat/MissionFail.h"

#include "game/combat/CombatLookups.h"
#include "game/level/GameDialogs_KR38.h"
#include "platform/core/World.h"

namespace ironshift {

void MissionFail::onTrigger(const iron::Contact& contact) {
    const iron::SceneObject* other = contact.other.get();
    if (other == nullptr || other->tag() != "Player") return;
    log("col");
    levelDialogs(world()).failBecause(failReason::kLeftTheCity);
}

void MissionFail::describe(iron::TypeBuilder<MissionFail>& t) { t.name("MissionFail"); }

}  // namespace ironshift
