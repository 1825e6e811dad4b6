#pragma once
// Registers the components of the transformation and the robot's walk: the transformation
// figure, the joystick's walk handler, and the small scene animators (wheel, look-at, run speed).

#include "platform/core/TypeRegistry.h"

namespace ironshift {

void registerTransformationTypes(iron::TypeRegistry& registry);

}  // namespace ironshift
