/*
 * Finds what combat needs by tag, afresh on each call, with nothing cached here, so a lookup
 * follows whatever object carries the tag at that moment.
 */
#include "game/combat/CombatLookups.h"

#include "game/combat/RocketColisionChecker.h"
#include "game/level/GameDialogs_KR38.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "platform/core/World.h"

namespace ironshift {

GameDialogs_KR38& levelDialogs(iron::World& world) {
    return *world.findWithTag(iron::kMainCameraTag)->getComponent<GameDialogs_KR38>();
}

RoboTransformControler_KR38& playerController(iron::World& world) {
    return *world.findWithTag("controls")->getComponent<RoboTransformControler_KR38>();
}

RocketColisionChecker& wreckHandler(iron::World& world) {
    return *world.findWithTag("controls")->getComponent<RocketColisionChecker>();
}

// Combat aims and marks by the main camera only: no other camera stands in for it.
const iron::Camera* currentCamera(const iron::World& world) { return iron::taggedMainCamera(world); }

// Lengths of 1e-5 or less give zero, which keeps the division from producing NaN. From (0,0,0) to
// (0,3,4) the length is 5 and the result (0, 0.6, 0.8).
glm::vec3 directionTo(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    return length > 1e-5f ? d / length : glm::vec3(0.0f);
}

}  // namespace ironshift
