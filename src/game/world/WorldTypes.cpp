/*
 * Adds the level's component types to the type registry the caller passes in, and keeps no state
 * of its own. Each type is named as a template argument, so a new one needs both its header
 * included above and its own add line in the function.
 */
#include "game/world/WorldTypes.h"

#include "game/world/CameraShake.h"
#include "game/world/LitWindows.h"
#include "game/world/NightLights.h"
#include "game/world/RemoveAfter.h"
#include "game/world/RobotPose.h"
#include "game/world/SnowContrast.h"
#include "game/world/SoldierPose.h"
#include "game/world/Spinner.h"
#include "game/world/StayWithPlayer.h"
#include "game/world/TemplateSpawner.h"
#include "game/world/TrafficDriver.h"
#include "game/world/WheelSpin.h"

namespace ironshift {

void registerWorldTypes(iron::TypeRegistry& registry) {
    registry.add<TrafficDriver>();
    registry.add<TemplateSpawner>();
    registry.add<Spinner>();
    registry.add<RobotPose>();
    registry.add<SoldierPose>();
    registry.add<StayWithPlayer>();
    registry.add<RemoveAfter>();
    registry.add<WheelSpin>();
    registry.add<NightLights>();
    registry.add<SnowContrast>();
    registry.add<LitWindows>();
    registry.add<CameraShake>();
}

}  // namespace ironshift
