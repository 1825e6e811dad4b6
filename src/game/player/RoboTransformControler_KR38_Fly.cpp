// The player controller's flying: take-off, the two-second climb, cruising, landing. While
// flying, the fly controller of the current form moves it every frame by the flags set here, and
// the controller's frame step tilts it with the stick.
#include <optional>

#include "game/level/GameDialogs_KR38.h"
#include "game/player/BikeflyContrloler.h"
#include "game/player/Carflycontroler.h"
#include "game/player/FormParts.h"
#include "game/player/Helicoptercontroler.h"
#include "game/player/PlaneControler.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "game/player/Roboflycontroler.h"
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

std::optional<FlyFlags> flyFlagsOf(const std::string& form) {
    if (form == "bike") return FlyFlags{BikeflyContrloler::bike_trans_check, BikeflyContrloler::bike_trans_up_check};
    if (form == "car" || form == "truck") return FlyFlags{Carflycontroler::car_trans_check, Carflycontroler::car_trans_up_check};
    if (form == "plane") return FlyFlags{PlaneControler::plane_trans_check, PlaneControler::plane_trans_up_check};
    if (form == "robot") return FlyFlags{Roboflycontroler::car_trans_check, Roboflycontroler::car_trans_up_check};
    if (form == "helicopter") return FlyFlags{Helicoptercontroler::heli_trans_check, Helicoptercontroler::heli_trans_up_check};
    return std::nullopt;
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
    const std::string& name = form.name();
    if (name == "bike") {
        element(playercanvas, 1, "playercanvas")->setActive(false);
        setBikeCameraEnabled(mainCamera(), false);
        setBikeControllerEnabled(form, false);
        climb(*flyFlagsOf(name));
        cameraSwitch(element(players, 2, "players"), 27.0f, 8.0f);
    } else if (name == "car" || name == "truck") {
        element(playercanvas, 0, "playercanvas")->setActive(false);
        setCarControllerEnabled(form, false);
        climb(*flyFlagsOf(name));
        cameraSwitch(element(players, 1, "players"), 27.0f, 6.0f);
    } else if (name == "plane" || name == "robot" || name == "helicopter") {
        climb(*flyFlagsOf(name));
    }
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

    const std::string& name = form.name();
    if (name == "bike") {
        element(playercanvas, 1, "playercanvas")->setActive(true);
        p_joystick->setActive(false);
        setBikeCameraEnabled(mainCamera(), true);
        mainCamera().getComponent<SmoothFollow>()->setEnabled(false);
        setBikeControllerEnabled(form, true);
    } else if (name == "car" || name == "truck") {
        element(playercanvas, 0, "playercanvas")->setActive(true);
        p_joystick->setActive(false);
        setCarControllerEnabled(form, true);
        cameraSwitch(element(players, 1, "players"), 27.0f, 6.0f);
    } else if (name == "plane" || name == "robot" || name == "helicopter") {
        setStickVertical(*p_joystick, iron::VerticalMode::Forward);
    }
}

// The end of the climb, two seconds after take-off; a landing cancels it.
void RoboTransformControler_KR38::off_playeruptranslate() {
    if (const std::optional<FlyFlags> flags = flyFlagsOf(current_obj->name())) flags->climb = false;
    p_joystick->setActive(true);
    setStickVertical(*p_joystick, iron::VerticalMode::WorldUp);
    showUI();
}

void RoboTransformControler_KR38::off_playertranslate() {
    if (const std::optional<FlyFlags> flags = flyFlagsOf(current_obj->name())) flags->forward = false;
}

void RoboTransformControler_KR38::off_alltranslate() {
    for (const char* form : {"robot", "plane", "car", "bike", "helicopter"}) {
        const std::optional<FlyFlags> flags = flyFlagsOf(form);
        flags->forward = false;
        flags->climb = false;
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
