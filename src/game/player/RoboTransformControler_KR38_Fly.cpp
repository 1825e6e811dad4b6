// The player controller's flying: take-off, the two-second climb, cruising, landing. While
// flying, the fly controller of the current form moves it every frame by the flags set here, and
// the controller's frame step tilts it with the stick.
#include <optional>

#include "game/level/GameDialogs_KR38.h"
#include "game/player/FormParts.h"
#include "game/player/PlayerForms.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "game/player/SmoothFollow.h"

namespace ironshift {

namespace {

// The climb lasts this long; then the stick takes over the height.
constexpr float kClimbSeconds = 2.0f;

// The forward and climb flags of the fly controller that moves a form of this name.
struct FlyFlags {
    bool& forward;
    bool& climb;
};

std::optional<FlyFlags> flyFlagsOf(const iron::World& world, const std::string& form) {
    const PlayerForm* f = playerForm(world, form);
    if (f == nullptr) return std::nullopt;
    return FlyFlags{*f->flyForward, *f->flyClimb};
}

}  // namespace

void RoboTransformControler_KR38::onflymode(bool flybool) {
    if (flybool) {
        takeOff();
    } else {
        land();
    }
}

void RoboTransformControler_KR38::takeOff() {
    flymode = true;
    off_alltranslate();
    clearUI();
    p_joystick->setActive(true);
    element(flyuibtns, 0, "flyuibtns")->setActive(false);
    element(flyuibtns, 1, "flyuibtns")->setActive(true);
    iron::SceneObject& form = *current_obj;
    setGravity(form, false);
    setKinematic(form, false);
    mainCamera().getComponent<SmoothFollow>()->setEnabled(true);

    // Both flags of the form's fly controller: it climbs and moves forward until the climb ends.
    const auto climb = [this](FlyFlags flags) {
        flags.forward = true;
        flags.climb = true;
        invoke("off_playeruptranslate", kClimbSeconds);
    };
    const PlayerForm* row = playerForm(world(), form.name());
    if (row == nullptr) return;
    runStep(&DriveSteps::takeOff, *row);
    climb(*flyFlagsOf(world(), form.name()));
    if (row->flyingView) cameraSwitch(element(players, row->player, "players"), row->flyingView->distance, row->flyingView->height);
}

void RoboTransformControler_KR38::land() {
    flymode = false;
    // A landing ends the climb: its pending end would otherwise hand the stick and the form
    // buttons back up to 2 s later, in the middle of whatever switch the landing began.
    cancelInvoke("off_playeruptranslate");
    element(flyuibtns, 0, "flyuibtns")->setActive(true);
    element(flyuibtns, 1, "flyuibtns")->setActive(false);
    off_alltranslate();
    showUI();
    p_joystick->setActive(true);
    iron::SceneObject& form = *current_obj;
    setGravity(form, true);
    setKinematic(form, false);

    const PlayerForm* row = playerForm(world(), form.name());
    if (row == nullptr) return;
    runStep(&DriveSteps::land, *row);
}

// The end of the climb, two seconds after take-off; a landing cancels it.
void RoboTransformControler_KR38::off_playeruptranslate() {
    if (const std::optional<FlyFlags> flags = flyFlagsOf(world(), current_obj->name())) flags->climb = false;
    p_joystick->setActive(true);
    setStickVertical(*p_joystick, iron::VerticalMode::WorldUp);
    showUI();
}

void RoboTransformControler_KR38::off_playertranslate() {
    if (const std::optional<FlyFlags> flags = flyFlagsOf(world(), current_obj->name())) flags->forward = false;
}

void RoboTransformControler_KR38::off_alltranslate() {
    for (const PlayerForm& form : playerForms(world())) {
        *form.flyForward = false;
        *form.flyClimb = false;
    }
}

void RoboTransformControler_KR38::curr_P_flysetting() {}

void RoboTransformControler_KR38::curr_P_nonflysetting() {}

void RoboTransformControler_KR38::describeFlying(iron::TypeBuilder<RoboTransformControler_KR38>& t) {
    using C = RoboTransformControler_KR38;
    t.method("onflymode", &C::onflymode)
        .method("off_playeruptranslate", &C::off_playeruptranslate)
        .method("off_playertranslate", &C::off_playertranslate)
        .method("off_alltranslate", &C::off_alltranslate)
        .method("curr_P_flysetting", &C::curr_P_flysetting)
        .method("curr_P_nonflysetting", &C::curr_P_nonflysetting);
}

}  // namespace ironshift
