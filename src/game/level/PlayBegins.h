#pragma once
// What both start components do beside the controls: the stick that steers the player appears.
// The level scene keeps it hidden until then, so nothing moves the player before play begins.

#include "platform/core/ComponentKit.h"

namespace ironshift {

// Shows the player controller's stick (on the object tagged "controls"), when there is one.
void showPlayerStick(iron::World& world);

}  // namespace ironshift
