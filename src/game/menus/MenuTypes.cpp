/*
 * Adds the menu component types to the registry; the base shared by the two mission lists is not
 * added itself, only the two concrete lists are.
 */
#include "game/menus/MenuTypes.h"

#include "game/menus/LaunchSplash.h"
#include "game/menus/LevelSelection_KR38.h"
#include "game/menus/MainMenu_KR38.h"
#include "game/menus/MenuBackdrop.h"
#include "game/menus/MiniGameIndex.h"
#include "game/menus/MissionLevelList.h"
#include "game/menus/MissionOneSelection_KR38.h"
#include "game/menus/MissionTwoSelection_KR38.h"
#include "game/menus/ModeSelection.h"
#include "game/menus/privacypolicy.h"

namespace ironshift {

void registerMenuTypes(iron::TypeRegistry& registry) {
    registry.add<LaunchSplash>();
    registry.add<MainMenu_KR38>();
    registry.add<privacypolicy>();
    registry.add<MiniGameIndex>();
    registry.add<MenuBackdrop>();
    registry.add<ModeSelection>();
    registry.add<LevelSelection_KR38>();
    // Exposes the static levelLoaded by name and registers the handler that clears it.
    LevelSelection_KR38::registerStatics(registry);
    registry.add<MissionOneSelection_KR38>();
    registry.add<MissionTwoSelection_KR38>();
}

}  // namespace ironshift
