/*
 * Moves the robot form each frame by handing its transform, the step sizes and two static flags to
 * flyStep. Both flags are registered by name, and resetStatics puts them back to false at start
 * and as the registry's static reset.
 */
#include "game/player/Roboflycontroler.h"
#include "platform/core/World.h"

namespace ironshift {

bool Roboflycontroler::car_trans_check = false;
bool Roboflycontroler::car_trans_up_check = false;

void Roboflycontroler::resetStatics() {
    car_trans_check = false;
    car_trans_up_check = false;
}

void Roboflycontroler::onStart() { resetStatics(); }

void Roboflycontroler::onFrame() { flyStep(transform(), kSteps, car_trans_check, car_trans_up_check); }

void Roboflycontroler::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic("Roboflycontroler", "car_trans_check", &car_trans_check);
    registry.addStatic("Roboflycontroler", "car_trans_up_check", &car_trans_up_check);
    registry.addStaticReset(&Roboflycontroler::resetStatics);
}

void Roboflycontroler::describe(iron::TypeBuilder<Roboflycontroler>& t) { t.name("Roboflycontroler"); }

}  // namespace ironshift
