#include "game/combat/CombatLookups.h"

#include "game/combat/RocketColisionChecker.h"
#include "game/level/GameDialogs_KR38.h"
#include "game/player/RoboTransformControler_KR38.h"

namespace ironshift {

GameDialogs_KR38& levelDialogs(iron::World& world) { return *world.findWithTag("MainCamera")->getComponent<GameDialogs_KR38>(); }

RoboTransformControler_KR38& playerController(iron::World& world) {
    return *world.findWithTag("controls")->getComponent<RoboTransformControler_KR38>();
}

RocketColisionChecker& wreckHandler(iron::World& world) {
    return *world.findWithTag("controls")->getComponent<RocketColisionChecker>();
}

const iron::Camera* currentCamera(const iron::World& world) {
    const iron::SceneObject* holder = world.findWithTag("MainCamera").get();
    if (holder == nullptr) return nullptr;
    const iron::Camera* camera = holder->getComponent<iron::Camera>().get();
    return camera != nullptr && camera->enabled() ? camera : nullptr;
}

glm::vec3 directionTo(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    return length > 1e-5f ? d / length : glm::vec3(0.0f);
}

}  // namespace ironshift
