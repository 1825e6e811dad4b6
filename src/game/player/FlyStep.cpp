/*
 * Shifts a form along its own axes; at time scale 0.5 a forward step of 0.8 covers 0.4.
 */
#include "game/player/FlyStep.h"

namespace ironshift {

void flyStep(iron::Transform& form, FlySteps steps, bool forward, bool climb, float timeScale) {
    if (timeScale <= 0.0f) return;
    if (forward) form.translate({0.0f, 0.0f, steps.forward * timeScale}, iron::Space::Self);
    if (climb) form.translate({0.0f, steps.climb * timeScale, 0.0f}, iron::Space::Self);
}

}  // namespace ironshift
