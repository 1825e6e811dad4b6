// The player controller's the fire buttons and the success check.
#include "game/player/RoboTransformControler_KR38.h"

namespace ironshift {

void RoboTransformControler_KR38::describeFiring(iron::TypeBuilder<RoboTransformControler_KR38>& t) { (void)t; }

}  // namespace ironshift
