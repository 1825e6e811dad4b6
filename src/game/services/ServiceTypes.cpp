#include "game/services/ServiceTypes.h"

#include "game/services/AGameUtils.h"
#include "game/services/CustomAnalytics.h"

namespace ironshift {

void registerServiceTypes(iron::TypeRegistry& registry) {
    CustomAnalytics::registerStatics(registry);
    AGameUtils::registerStatics(registry);
}

}  // namespace ironshift
