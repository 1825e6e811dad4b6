/*
 * Flies the plane form by passing its transform, steps and two shared flags to flyStep on every
 * frame. With both flags set, ten frames move it 10 units forward and 2 up. Starting a controller
 * clears both flags, so flight must be switched on afterwards.
 */
#include "game/player/PlaneControler.h"
#include "platform/core/World.h"

namespace ironshift {

bool PlaneControler::plane_trans_check = false;
bool PlaneControler::plane_trans_up_check = false;

void PlaneControler::resetStatics() {
    plane_trans_check = false;
    plane_trans_up_check = false;
}

void PlaneControler::onStart() { resetStatics(); }

void PlaneControler::onFrame() { flyStep(transform(), kSteps, plane_trans_check, plane_trans_up_check); }

void PlaneControler::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic("PlaneControler", "plane_trans_check", &plane_trans_check);
    registry.addStatic("PlaneControler", "plane_trans_up_check", &plane_trans_up_check);
    registry.addStaticReset(&PlaneControler::resetStatics);
}

void PlaneControler::describe(iron::TypeBuilder<PlaneControler>& t) { t.name("PlaneControler"); }

}  // namespace ironshift
