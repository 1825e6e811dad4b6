#pragma once
// What combat finds at the moment of use: the dialogs on the object tagged "MainCamera", the
// player controller and wreck handler on the object tagged "controls", and the camera the player
// looks through. A missing object or component is a missing reference, which stops the handler
// that asked.

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"
#include "platform/render/Camera.h"

namespace ironshift {

class GameDialogs_KR38;
class RoboTransformControler_KR38;
class RocketColisionChecker;

// The level dialogs on the object tagged "MainCamera".
GameDialogs_KR38& levelDialogs(iron::World& world);
// The player controller on the object tagged "controls".
RoboTransformControler_KR38& playerController(iron::World& world);
// The wreck handler on the object tagged "controls".
RocketColisionChecker& wreckHandler(iron::World& world);
// The camera the player looks through (the enabled Camera on the object tagged "MainCamera"), or
// null when there is none.
const iron::Camera* currentCamera(const iron::World& world);
// The direction from `from` to `to`, or zero when the two coincide.
glm::vec3 directionTo(glm::vec3 from, glm::vec3 to);

// Element `index` of an editor list; an entry the list does not have is a missing reference.
template <class T>
const T& entry(const std::vector<T>& list, std::size_t index, const char* field) {
    if (index >= list.size()) throw iron::MissingReference(std::string(field) + "[" + std::to_string(index) + "] is not set");
    return list[index];
}

}  // namespace ironshift
