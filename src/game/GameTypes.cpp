#include "game/GameTypes.h"

namespace ironshift {

void registerGameTypes(iron::TypeRegistry& registry) { (void)registry; }

}  // namespace ironshift
