#include "game/player/Transformback_Tire.h"

#include <algorithm>

#include "platform/core/World.h"

namespace ironshift {

namespace {
// Degrees of wheel turn per unit of speed and second of physics step.
constexpr float kSpinPerSpeed = 10.0f;
}  // namespace

// The turn per frame is taken from the physics step, not the frame time: the wheel has always
// spun that way, faster at higher frame rates.
void Transformback_Tire::onFrame() {
    // A fixed step a frame, scaled like game time so the wheel stands still behind the pause dialog.
    const float degrees = time().fixedDeltaTime * std::max(time().timeScale, 0.0f) * kSpinPerSpeed * bikeScript->currentSpeed();
    transform().rotate({degrees, 0.0f, 0.0f}, iron::Space::Self);
}

void Transformback_Tire::describe(iron::TypeBuilder<Transformback_Tire>& t) {
    t.name("Transformback_Tire").field("bikeScript", &Transformback_Tire::bikeScript);
}

}  // namespace ironshift
