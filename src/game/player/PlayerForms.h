#pragma once
// The player's forms, one row each: what the player controller, the fly switch, the fire
// button and the weapon set read instead of testing names. A form is told apart by the name of
// its object in the scene; the row says which entry of the controller's `players` it is, how it
// is driven, where it shows up, where the camera follows it and which fly flags move it.
// Adding a form: docs/architecture.md, "How to add a form".

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Input.h"

namespace iron {
class World;
}

namespace ironshift {

// How the player drives a form on the ground.
enum class FormDrive {
    Stick,  // the joystick moves it (robot, helicopter, plane)
    Car,    // its car controller and the car controls (car or monster truck)
    Bike,   // its bike controller, the bike controls and the bike's own camera
};

// Where the follow camera looks, and from how far back and how high.
struct FollowView {
    float distance = 0.0f;
    float height = 0.0f;
};

struct PlayerForm {
    // The object names this row stands for (the second may be empty): the form buttons pass them.
    std::array<std::string_view, 2> names;
    // Its entry in RoboTransformControler_KR38::players.
    std::size_t player = 0;
    // Every form but the robot is a vehicle: leaving it freezes it in place.
    bool vehicle = true;
    FormDrive drive = FormDrive::Stick;
    // Its controls' entry in `playercanvas`; none for the forms the joystick drives.
    std::optional<std::size_t> canvas = std::nullopt;
    // Locked in the levels whose row keeps the flying forms closed (Levels 1 to 5).
    bool earnedLater = false;
    // How high above the old form's place it shows up: coming from the robot, from a vehicle.
    float liftFromRobot = 0.0f;
    float liftFromVehicle = 0.0f;
    // The joystick's vertical speed it sets when it arrives from a vehicle; from the robot the
    // speed is left as it was (the robot's walking speed carries into the helicopter and plane).
    std::optional<float> stickSpeedFromVehicle = std::nullopt;
    // The follow camera once it has arrived; none for the bike, whose own camera takes over.
    // The robot's camera follows the "behind the robot" target (playercams[0]), the others the form.
    std::optional<FollowView> arrivalView = std::nullopt;
    // The follow camera while the car or bike flies (the stick forms keep theirs).
    std::optional<FollowView> flyingView = std::nullopt;
    // Its fly controller's two shared flags: cruise forward, and climb.
    bool* flyForward = nullptr;
    bool* flyClimb = nullptr;
    // The robot plays its firing animation on each shot and shows the current weapon's model.
    bool armed = false;
    // Its row in the game's controls (id names[0]): what the settings screen calls it, and the
    // key the scene's key binding for it uses, which the player may move.
    std::string_view label;
    iron::Key key = iron::Key::Unknown;

    bool named(std::string_view name) const { return !name.empty() && (name == names[0] || name == names[1]); }
};

// The game's table, in the order of `players`: robot, car or truck, bike, helicopter, plane.
// Its length is the number of forms.
std::span<const PlayerForm> playerForms();
// The row of the form whose object has this name; null for a name that is no form.
const PlayerForm* playerForm(std::string_view name);
// The robot's row: the form every level starts in (the first row).
const PlayerForm& robotForm();

// A form table given to a world's services in place of the game's (a test adding a form); its
// first row is the robot's.
struct FormTable {
    std::vector<PlayerForm> rows;
};
// The table this world's components read: the one provided, else the game's.
std::span<const PlayerForm> playerForms(const iron::World& world);
const PlayerForm* playerForm(const iron::World& world, std::string_view name);

}  // namespace ironshift
