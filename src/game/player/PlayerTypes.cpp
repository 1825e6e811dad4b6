/*
 * Hands the player's component types to the type registry, one add call for each, and calls
 * registerStatics right after for the classes that share static state. The transformation types
 * come in at the end through their own registration function.
 */
#include "game/player/PlayerTypes.h"

#include "game/player/BikeflyContrloler.h"
#include "game/player/Carflycontroler.h"
#include "game/player/FlightCeiling.h"
#include "game/player/FlyButtonLabel.h"
#include "game/player/Helicoptercontroler.h"
#include "game/player/PlaneControler.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "game/player/Roboflycontroler.h"
#include "game/player/SmoothFollow.h"
#include "game/player/TransformationTypes.h"

namespace ironshift {

void registerPlayerTypes(iron::TypeRegistry& registry) {
    registry.add<RoboTransformControler_KR38>();
    // Besides the three shared values by name, this hands over resetStatics, which puts them back
    // to false and zero.
    RoboTransformControler_KR38::registerStatics(registry);
    registry.add<SmoothFollow>();
    registry.add<FlightCeiling>();
    registry.add<FlyButtonLabel>();

    registry.add<BikeflyContrloler>();
    BikeflyContrloler::registerStatics(registry);
    registry.add<Carflycontroler>();
    Carflycontroler::registerStatics(registry);
    registry.add<Helicoptercontroler>();
    Helicoptercontroler::registerStatics(registry);
    registry.add<PlaneControler>();
    PlaneControler::registerStatics(registry);
    registry.add<Roboflycontroler>();
    Roboflycontroler::registerStatics(registry);

    registerTransformationTypes(registry);
}

}  // namespace ironshift
