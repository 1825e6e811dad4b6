#pragma once
// What a recording keeps of the game every second, and how a run stands at its end, so a replay
// can be checked against it: the scene, the level, the counters of destroyed cars and trucks, the
// level timer, the player's health, where each form and each target is, and the dialog on screen.

#include <string>

#include "platform/core/ComponentKit.h"
#include "platform/replay/StateDigest.h"

namespace ironshift {

iron::StateDigest runDigest(iron::World& world);

// "The City 1, level 1: won", "MainMenu3", "The City 1, level 2: time up", ...
std::string runOutcome(iron::World& world);
// The level being played ("Level 3"), or "" outside the level scene.
std::string runLevel(iron::World& world);

}  // namespace ironshift
