/*
 * Forwards the registry to GlobalScripts, the one type registered here.
 */
#include "game/state/StateTypes.h"

#include "game/state/GlobalScripts.h"

namespace ironshift {

void registerStateTypes(iron::TypeRegistry& registry) { GlobalScripts::registerStatics(registry); }

}  // namespace ironshift
