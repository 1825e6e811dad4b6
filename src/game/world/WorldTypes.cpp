#include "game/world/WorldTypes.h"

#include "game/world/TemplateSpawner.h"
#include "game/world/TrafficDriver.h"

namespace ironshift {

void registerWorldTypes(iron::TypeRegistry& registry) {
    registry.add<TrafficDriver>();
    registry.add<TemplateSpawner>();
}

}  // namespace ironshift
