#pragma once
// How keys and gamepad buttons are named to the player: on the settings screen, in its messages
// and in every help text that names the player's keys.

#include <string>

#include "platform/core/Input.h"

namespace iron {

// "Space", "F", "1", "Enter".
std::string keyLabel(Key key);
// "A", "Right shoulder", "D-pad left".
std::string buttonLabel(GamepadButton button);

}  // namespace iron
