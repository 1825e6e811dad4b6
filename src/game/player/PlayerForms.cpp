/*
 * Holds the game's forms as one constant table and finds rows in it by name. Each row gathers what
 * sets a form apart, including pointers to the shared flags that make it fly, and a field left out
 * takes its default from PlayerForm. Lookups that take a world prefer a table registered there as
 * a service; the others use the built-in rows.
 */
#include "game/player/PlayerForms.h"

#include <array>

#include "game/player/BikeflyContrloler.h"
#include "game/player/Carflycontroler.h"
#include "game/player/Helicoptercontroler.h"
#include "game/player/PlaneControler.h"
#include "game/player/Roboflycontroler.h"
#include "platform/core/World.h"

namespace ironshift {

namespace {

// Lifts and views in scene units; stick speeds in the joystick's units.
const auto kForms = std::to_array<PlayerForm>({
    {.names = {"robot", ""}, .player = 0, .vehicle = false, .drive = FormDrive::Stick,
     .liftFromVehicle = 2.0f, .stickSpeedFromVehicle = 20.0f, .arrivalView = FollowView{27.5f, 10.0f},
     .flyForward = &Roboflycontroler::car_trans_check, .flyClimb = &Roboflycontroler::car_trans_up_check, .armed = true,
     .label = "Robot", .key = iron::Key::Num1},
    {.names = {"car", "truck"}, .player = 1, .drive = FormDrive::Car, .canvas = 0,
     .liftFromRobot = 1.0f, .arrivalView = FollowView{10.0f, 4.0f}, .flyingView = FollowView{27.0f, 6.0f},
     .flyForward = &Carflycontroler::car_trans_check, .flyClimb = &Carflycontroler::car_trans_up_check,
     .label = "Car", .key = iron::Key::Num2},
    {.names = {"bike", ""}, .player = 2, .drive = FormDrive::Bike, .canvas = 1,
     .flyingView = FollowView{27.0f, 8.0f},
     .flyForward = &BikeflyContrloler::bike_trans_check, .flyClimb = &BikeflyContrloler::bike_trans_up_check,
     .label = "Bike", .key = iron::Key::Num3},
    {.names = {"helicopter", ""}, .player = 3, .drive = FormDrive::Stick, .earnedLater = true,
     .liftFromRobot = 24.0f, .liftFromVehicle = 24.0f, .stickSpeedFromVehicle = 30.0f, .arrivalView = FollowView{27.5f, 10.0f},
     .flyForward = &Helicoptercontroler::heli_trans_check, .flyClimb = &Helicoptercontroler::heli_trans_up_check,
     .label = "Helicopter", .key = iron::Key::Num4},
    {.names = {"plane", ""}, .player = 4, .drive = FormDrive::Stick, .earnedLater = true,
     .liftFromRobot = 34.0f, .liftFromVehicle = 34.0f, .stickSpeedFromVehicle = 50.0f, .arrivalView = FollowView{15.0f, 5.0f},
     .flyForward = &PlaneControler::plane_trans_check, .flyClimb = &PlaneControler::plane_trans_up_check,
     .label = "Plane", .key = iron::Key::Num5},
});

// The first matching row wins, and null means no match. The pointer leads into the caller's table,
// so it is valid only as long as those rows are.
const PlayerForm* named(std::span<const PlayerForm> forms, std::string_view name) {
    for (const PlayerForm& f : forms) {
        if (f.named(name)) return &f;
    }
    return nullptr;
}

}  // namespace

std::span<const PlayerForm> playerForms() { return kForms; }

// Relies on the robot's row standing first in the table; another row put before it would be
// returned here without an error.
const PlayerForm& robotForm() { return kForms[0]; }

const PlayerForm* playerForm(std::string_view name) { return named(playerForms(), name); }

// A provided table replaces the built-in one whole, even when it is empty; the rows are not
// merged.
std::span<const PlayerForm> playerForms(const iron::World& world) {
    if (const FormTable* provided = world.services().find<FormTable>()) return provided->rows;
    return playerForms();
}

// A form found only in the world's own table is found here but not by the overload without a
// world.
const PlayerForm* playerForm(const iron::World& world, std::string_view name) { return named(playerForms(world), name); }

}  // namespace ironshift
