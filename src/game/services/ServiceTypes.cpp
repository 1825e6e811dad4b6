/*
 * Gathers the registration of the service layer in one call, passing the same registry to each
 * group in turn.
 */
#include "game/services/ServiceTypes.h"

#include "game/services/AGameUtils.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/SceneAds.h"

namespace ironshift {

void registerServiceTypes(iron::TypeRegistry& registry) {
    CustomAnalytics::registerStatics(registry);
    AGameUtils::registerStatics(registry);
    registerAdTypes(registry);
}

}  // namespace ironshift
