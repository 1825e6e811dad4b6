#pragma once
// The level timer, on the main camera. Its shared flags: whether the countdown is held (the pause
// dialog or a level-end dialog is showing) and whether the time-up dialog was already requested.

#include "platform/core/World.h"

namespace ironshift {

class TimeController : public iron::Component {
public:
    // The level timer is held. Set by the pause and the level-end dialogs, cleared by Resume and
    // when the timer starts.
    static bool isGamePaused;
    // The time-up dialog has been requested in this level.
    static bool isTimeOver;

    // Restores the program-start values (both false).
    static void resetStatics();
    // Makes "TimeController"."isGamePaused" and ."isTimeOver" reachable.
    static void registerStatics(iron::TypeRegistry& registry);
    static void describe(iron::TypeBuilder<TimeController>& t);
};

}  // namespace ironshift
