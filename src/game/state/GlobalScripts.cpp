/*
 * Defines the shared level index and gives the registry both its address and the reset that
 * returns it to 0.
 */
#include "game/state/GlobalScripts.h"

namespace ironshift {

int GlobalScripts::CurrLevelIndex = 0;

void GlobalScripts::resetStatics() { CurrLevelIndex = 0; }

void GlobalScripts::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic("GlobalScripts", "CurrLevelIndex", &CurrLevelIndex);
    registry.addStaticReset(&GlobalScripts::resetStatics);
}

}  // namespace ironshift
