#pragma once
// The game's controls, the rows the player may move to other keys and gamepad buttons: the
// level's actions (fire, shoot, switch weapon, fly, the four directions), then one per form, taken
// from the form's row, so a form added to the table has its key row and can be remapped. The
// remapping itself is the engine's (platform/input/ControlMap.h), which the game hands this table.
// Adding a control: docs/architecture.md, "How to add a control".

#include <span>
#include <vector>

#include "platform/input/ControlMap.h"

namespace ironshift {

struct PlayerForm;

// The level's actions and a row per form of `forms`, in the order the settings screen lists them.
std::vector<iron::ControlAction> controlsFor(std::span<const PlayerForm> forms);
// The game's controls: the level's actions and the game's forms.
std::vector<iron::ControlAction> gameControls();

}  // namespace ironshift
