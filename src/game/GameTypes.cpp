#include "game/GameTypes.h"

#include "game/combat/CombatTypes.h"
#include "game/level/LevelTypes.h"
#include "game/menus/MenuTypes.h"
#include "game/player/Controls.h"
#include "game/player/PlayerTypes.h"
#include "game/replay/ReplayTypes.h"
#include "game/services/HouseAdCards.h"
#include "game/services/ServiceTypes.h"
#include "game/settings/OpenSettings.h"
#include "game/state/StateTypes.h"
#include "game/world/WorldTypes.h"

namespace ironshift {

// One registration function per folder; each registers its components and their shared statics.
void registerGameTypes(iron::TypeRegistry& registry) {
    registerStateTypes(registry);
    registerPlayerTypes(registry);
    registerCombatTypes(registry);
    registerLevelTypes(registry);
    registerServiceTypes(registry);
    registerWorldTypes(registry);
    registerMenuTypes(registry);
    registerSettingsTypes(registry);
    registerReplayTypes(registry);
    // The engine's remapping works on the game's controls, its house ads show the game's campaigns.
    iron::ControlMap::useActions(gameControls());
    useHouseAdCards();
}

}  // namespace ironshift
