/*
 * Flies the car form by handing its two shared flags and its steps to flyStep each frame. With
 * both flags set, ten frames move it 8 units forward and 2 up. A controller that starts clears
 * flags that a previous level left set.
 */
#include "game/player/Carflycontroler.h"
#include "platform/core/World.h"

namespace ironshift {

bool Carflycontroler::car_trans_check = false;
bool Carflycontroler::car_trans_up_check = false;

void Carflycontroler::resetStatics() {
    car_trans_check = false;
    car_trans_up_check = false;
}

void Carflycontroler::onStart() { resetStatics(); }

void Carflycontroler::onFrame() { flyStep(transform(), kSteps, car_trans_check, car_trans_up_check); }

void Carflycontroler::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic("Carflycontroler", "car_trans_check", &car_trans_check);
    registry.addStatic("Carflycontroler", "car_trans_up_check", &car_trans_up_check);
    registry.addStaticReset(&Carflycontroler::resetStatics);
}

void Carflycontroler::describe(iron::TypeBuilder<Carflycontroler>& t) { t.name("Carflycontroler"); }

}  // namespace ironshift
