/*
 * Flies the bike form: each frame the two shared flags and the bike's steps go to flyStep, which
 * does the moving. With both flags set, one frame moves it 0.7 forward and 0.3 up. The flags are
 * static, so one controller starting clears them for every instance.
 */
#include "game/player/BikeflyContrloler.h"
#include "platform/core/World.h"

namespace ironshift {

bool BikeflyContrloler::bike_trans_check = false;
bool BikeflyContrloler::bike_trans_up_check = false;

void BikeflyContrloler::resetStatics() {
    bike_trans_check = false;
    bike_trans_up_check = false;
}

void BikeflyContrloler::onStart() { resetStatics(); }

void BikeflyContrloler::onFrame() { flyStep(transform(), kSteps, bike_trans_check, bike_trans_up_check); }

void BikeflyContrloler::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic("BikeflyContrloler", "bike_trans_check", &bike_trans_check);
    registry.addStatic("BikeflyContrloler", "bike_trans_up_check", &bike_trans_up_check);
    registry.addStaticReset(&BikeflyContrloler::resetStatics);
}

void BikeflyContrloler::describe(iron::TypeBuilder<BikeflyContrloler>& t) { t.name("BikeflyContrloler"); }

}  // namespace ironshift
