/*
 * Adds the level flow's component types to the registry it is given, one call per type.
 */
#include "game/level/LevelTypes.h"

#include "game/level/GameDialogs_KR38.h"
#include "game/level/PopUp.h"
#include "game/level/Start_game.h"
#include "game/level/TimeController.h"
#include "game/level/WatchAgain.h"
#include "game/level/startmission_KR38.h"

namespace ironshift {

void registerLevelTypes(iron::TypeRegistry& registry) {
    registry.add<GameDialogs_KR38>();
    registry.add<TimeController>();
    // The pause flags isGamePaused and again belong to their classes, not to an object, so they
    // need this separate call.
    TimeController::registerStatics(registry);
    registry.add<startmission_KR38>();
    startmission_KR38::registerStatics(registry);
    registry.add<Start_game>();
    registry.add<PopUp>();
    registry.add<WatchAgain>();
}

}  // namespace ironshift
