/*
 * Hands five component types to the caller's type registry, one add call each; a further component
 * of this group needs its own include and add line here.
 */
#include "game/player/TransformationTypes.h"

#include "game/player/JoyStickHandler.h"
#include "game/player/Lookat.h"
#include "game/player/Tranformationplayer.h"
#include "game/player/Transformback_Tire.h"
#include "game/player/animationchecker.h"

namespace ironshift {

void registerTransformationTypes(iron::TypeRegistry& registry) {
    registry.add<Tranformationplayer>();
    registry.add<JoyStickHandler>();
    registry.add<Transformback_Tire>();
    registry.add<Lookat>();
    registry.add<animationchecker>();
}

}  // namespace ironshift
