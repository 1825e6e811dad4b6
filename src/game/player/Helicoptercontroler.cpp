/*
 * Flies the helicopter form: flyStep gets its transform, its steps and its two shared flags on
 * each frame. With both flags set, ten frames move it 7 units forward and 2 up. The registry
 * receives the flags' addresses, so a change made through it shows in the next frame.
 */
#include "game/player/Helicoptercontroler.h"
#include "platform/core/World.h"

namespace ironshift {

bool Helicoptercontroler::heli_trans_check = false;
bool Helicoptercontroler::heli_trans_up_check = false;

void Helicoptercontroler::resetStatics() {
    heli_trans_check = false;
    heli_trans_up_check = false;
}

void Helicoptercontroler::onStart() { resetStatics(); }

void Helicoptercontroler::onFrame() { flyStep(transform(), kSteps, heli_trans_check, heli_trans_up_check); }

void Helicoptercontroler::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic("Helicoptercontroler", "heli_trans_check", &heli_trans_check);
    registry.addStatic("Helicoptercontroler", "heli_trans_up_check", &heli_trans_up_check);
    registry.addStaticReset(&Helicoptercontroler::resetStatics);
}

void Helicoptercontroler::describe(iron::TypeBuilder<Helicoptercontroler>& t) { t.name("Helicoptercontroler"); }

}  // namespace ironshift
