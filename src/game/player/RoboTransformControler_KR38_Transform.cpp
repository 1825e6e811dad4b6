// The player controller's transformation between the robot and the vehicles.
#include "game/player/RoboTransformControler_KR38.h"

namespace ironshift {

void RoboTransformControler_KR38::describeTransformation(iron::TypeBuilder<RoboTransformControler_KR38>& t) { (void)t; }

}  // namespace ironshift
