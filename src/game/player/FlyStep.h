#pragma once
// The one movement of every fly controller. Steps are fixed distances per frame, not per second:
// that is how the forms have always flown, so cruising speed and climb height follow the frame
// rate (at 60 frames per second the plane cruises at 60 units per second). A frame's steps shrink
// with the time scale, so a form stands still while time does (behind the pause dialog).

#include "platform/core/Transform.h"

namespace ironshift {

// How far a form moves in one frame, in scene units along its own axes.
struct FlySteps {
    float forward;  // along its local z
    float climb;    // along its local y
};

// Moves a form forward while `forward` is set, then up while `climb` is set, by one frame's steps
// at `timeScale` (0: not at all).
void flyStep(iron::Transform& form, FlySteps steps, bool forward, bool climb, float timeScale);

}  // namespace ironshift
