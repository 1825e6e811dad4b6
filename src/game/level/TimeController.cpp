#include "game/level/TimeController.h"

namespace ironshift {

bool TimeController::isGamePaused = false;
bool TimeController::isTimeOver = false;

void TimeController::resetStatics() {
    isGamePaused = false;
    isTimeOver = false;
}

void TimeController::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic("TimeController", "isGamePaused", &isGamePaused);
    registry.addStatic("TimeController", "isTimeOver", &isTimeOver);
    registry.addStaticReset(&TimeController::resetStatics);
}

void TimeController::describe(iron::TypeBuilder<TimeController>& t) { t.name("TimeController"); }

}  // namespace ironshift
