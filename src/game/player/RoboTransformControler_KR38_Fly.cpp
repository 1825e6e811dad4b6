// The player controller's flying: take-off, the climb, landing.
#include "game/player/RoboTransformControler_KR38.h"

namespace ironshift {

void RoboTransformControler_KR38::describeFlying(iron::TypeBuilder<RoboTransformControler_KR38>& t) { (void)t; }

}  // namespace ironshift
