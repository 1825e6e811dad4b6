#include "game/player/Controls.h"

#include <array>

#include "game/player/PlayerForms.h"

namespace ironshift {

namespace {

using B = iron::GamepadButton;
using iron::Key;

// The scenes' buttons and key bindings use these keys and buttons.
const auto kLevelActions = std::to_array<iron::ControlAction>({
    {"fire", "Fire", Key::Space, B::A},
    {"shoot", "Shoot", Key::E, B::RightShoulder},
    {"weapon", "Switch weapon", Key::Q, B::X},
    {"fly", "Fly / Land", Key::F, B::Y},
    {"forward", "Forward / gas", Key::W, B::RightTrigger},
    {"back", "Back / brake", Key::S, B::LeftTrigger},
    {"left", "Left", Key::A, B::DpadLeft},
    {"right", "Right", Key::D, B::DpadRight},
});

}  // namespace

std::vector<iron::ControlAction> controlsFor(std::span<const PlayerForm> forms) {
    std::vector<iron::ControlAction> table(kLevelActions.begin(), kLevelActions.end());
    // A form's key has no gamepad button: the pad reaches the forms through the on-screen buttons.
    for (const PlayerForm& form : forms) table.push_back({form.names[0], form.label, form.key, std::nullopt});
    return table;
}

std::vector<iron::ControlAction> gameControls() { return controlsFor(playerForms()); }

}  // namespace ironshift
