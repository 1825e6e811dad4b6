// The player controller's transformation between the robot and the vehicles. A switch is not
// instant: the form being left is hidden (the robot) or frozen in place (a vehicle), a figure and
// the holograms play where it stood, the camera pulls back to a wide view, and some three seconds
// later the new form shows up there with its own controls, camera and joystick setting.
//
// Two paths: robot to vehicle (transform_robotoobj, then starttransformation), and vehicle to any
// other form, the robot included (transform_objto_obj, then starttransformation2).
#include "game/level/GameDialogs_KR38.h"
#include "game/level/Levels.h"
#include "game/player/FormParts.h"
#include "game/player/PlayerForms.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "game/player/SmoothFollow.h"
#include "game/player/Tranformationplayer.h"
#include "game/state/GlobalScripts.h"
#include "platform/core/Tags.h"
#include "platform/core/World.h"

namespace ironshift {

namespace {

// Each form's lift, stick speed, camera and controls: PlayerForms.h.
// The effects hover this far above the form being left.
constexpr float kEffectsLiftFromRobot = 8.0f;
constexpr float kEffectsLiftFromVehicle = 2.0f;
// The lock notice stays this long.
constexpr float kLockNoticeSeconds = 2.0f;
// Holograms come back to their rest points this long after they start.
constexpr float kHologramSeconds = 4.0f;

bool isVehicle(const iron::World& world, const std::string& form) {
    const PlayerForm* f = playerForm(world, form);
    return f != nullptr && f->vehicle;
}

// Helicopter and plane are earned: the level's row says whether they are open yet.
bool flyingVehiclesLocked() { return flyingFormsLocked(GlobalScripts::CurrLevelIndex); }

glm::vec3 raised(glm::vec3 position, float lift) { return position + glm::vec3(0.0f, lift, 0.0f); }

}  // namespace

void RoboTransformControler_KR38::start_transformationto_Obj(std::string setobj) {
    const PlayerForm* wanted = playerForm(world(), setobj);
    if (wanted != nullptr && wanted->earnedLater && flyingVehiclesLocked()) {
        UnlockHeliplane_text->setActive(true);
        invoke("off_heliplanetext", kLockNoticeSeconds);
        return;
    }
    // Names are compared exactly: "truck" asked for while "car" is current is a full switch.
    const std::string current = current_obj->name();
    if (current == setobj) return;
    // The level hides the car controls one second in; once the player has chosen a form that is
    // the switch's to decide, and a hide still due would take the car's controls mid-switch.
    cancelInvoke("offplayervehiclecanvas");
    if (const PlayerForm* from = playerForm(world(), current); from != nullptr && !from->vehicle) {
        onflymode(false);
        invoke("playtransformsound", 0.5f);
        invoke("playtransformsound", 1.0f);
        invoke("playtransformsound", 1.2f);
        startRoutine(hologramforRobo());
        transform_robotoobj(setobj);
        return;
    }
    if (isVehicle(world(), current)) {
        onflymode(false);
        startRoutine(hologramforCar());
        invoke("playtransformsound", 0.5f);
        transform_objto_obj(setobj);
    }
}

void RoboTransformControler_KR38::transform_robotoobj(std::string setobj) {
    clearUI();
    rememberCurrentForm();
    p_joystick->setActive(false);
    current_obj->setActive(false);

    // The new form waits hidden where the robot stood; a figure plays in its place meanwhile.
    const auto waitHidden = [this](std::size_t index) {
        takeForm(index);
        current_obj->transform().setPosition(resetpositon);
        current_obj->setActive(false);
    };
    // The car turns out of the robot's own figure; the other vehicles out of the running robot.
    if (const PlayerForm* to = playerForm(world(), setobj); to != nullptr && to->vehicle) {
        runStep(&DriveSteps::leaveRobot, *to);
        waitHidden(to->player);
        if (to->canvas) element(playercanvas, *to->canvas, "playercanvas")->setActive(true);
    }
    current_obj->transform().setEulerAngles(resetrotation);
    cameraSwitch(element(playercams, 1, "playercams"), 13.0f, 4.0f);
    startRoutine(starttransformation(setobj));
}

iron::TimedRoutine RoboTransformControler_KR38::starttransformation(std::string setobj) {
    co_await iron::waitSeconds(0.0f);
    co_await iron::waitSeconds(1.5f);
    if (!check) placeEffects(kEffectsLiftFromRobot);
    co_await iron::waitSeconds(1.5f);

    log("Robotocar");
    Animrobot->setActive(false);
    startRoutine(hologramforRobo());
    robotTransform->setActive(false);
    hideEffects();

    if (const PlayerForm* to = playerForm(world(), setobj); to != nullptr && to->vehicle) runStep(&DriveSteps::arriveFromRobot, *to);
    // Whatever form arrives, the robot hologram stops sinking; left set it would sink without end
    // and every later switch would skip placing its effects.
    check = false;
    followOnMap(*Mapplayer, *current_obj);
    setKinematic(*current_obj, false);
    showUI();
}

void RoboTransformControler_KR38::transform_objto_obj(std::string setobj) {
    clearUI();
    rememberCurrentForm();
    element(players, 0, "players")->transform().setPosition(resetpositon);
    p_joystick->setActive(false);
    current_obj->setActive(true);  // the vehicle stays in sight, frozen, until the new form arrives
    robotTransform->getComponent<Tranformationplayer>()->play_transformation();
    setKinematic(*current_obj, true);
    for (iron::ObjectRef& canvas : playercanvas) canvas->setActive(false);
    mainCamera().getComponent<SmoothFollow>()->setEnabled(true);
    setBikeCameraEnabled(mainCamera(), false);
    cameraSwitch(element(playercams, 1, "playercams"), 13.0f, 4.0f);
    startRoutine(starttransformation2(setobj));
}

iron::TimedRoutine RoboTransformControler_KR38::starttransformation2(std::string setobj) {
    co_await iron::waitSeconds(2.0f);
    if (!check) placeEffects(kEffectsLiftFromVehicle);
    co_await iron::waitSeconds(1.5f);

    hideEffects();
    current_obj->setActive(false);

    // The new form takes the old one's place and shows up.
    const auto arrive = [this](std::size_t index) {
        takeForm(index);
        current_obj->transform().setPosition(resetpositon);
        current_obj->setActive(true);
    };
    if (const PlayerForm* to = playerForm(world(), setobj)) {
        arrive(to->player);
        if (to->canvas) element(playercanvas, *to->canvas, "playercanvas")->setActive(true);
        runStep(&DriveSteps::arriveFromVehicle, *to);
    }
    current_obj->transform().setEulerAngles(resetrotation);
    setKinematic(*current_obj, false);
    followOnMap(*Mapplayer, *current_obj);
    showUI();
}

// `check` is cleared when the new form arrives (starttransformation, starttransformation2).
iron::TimedRoutine RoboTransformControler_KR38::hologramforRobo() {
    log("hologramforrobo");
    check = true;
    co_await iron::waitSeconds(kHologramSeconds);
    hologram->transform().setPosition(reset_hol->transform().position());
}

iron::TimedRoutine RoboTransformControler_KR38::hologramforCar() {
    log("hologramforcar");
    check1 = true;
    hologram2->setActive(true);
    Beam->setActive(true);
    co_await iron::waitSeconds(kHologramSeconds);
    hologram2->transform().setPosition(reset_hol1->transform().position());
    hologram2->setActive(false);
    Beam->setActive(false);
    check1 = false;
}

void RoboTransformControler_KR38::playtransformsound() { audio->playOneShot(transformsound); }

void RoboTransformControler_KR38::off_heliplanetext() { UnlockHeliplane_text->setActive(false); }

void RoboTransformControler_KR38::start_transformto_Robo() {}

void RoboTransformControler_KR38::takeForm(std::size_t index) {
    current_obj = element(players, index, "players");
    steerWithStick(*p_joystick, *current_obj);
}

void RoboTransformControler_KR38::rememberCurrentForm() {
    const iron::Transform& form = current_obj->transform();
    resetpositon = form.position();
    resetrotation = form.eulerAngles();
}

void RoboTransformControler_KR38::showAnimrobotAtResetPosition() {
    Animrobot->setActive(true);
    Animrobot->transform().setPosition(resetpositon);
}

void RoboTransformControler_KR38::handCameraToBike() {
    mainCamera().getComponent<SmoothFollow>()->setEnabled(false);
    setBikeCameraEnabled(mainCamera(), true);
}

void RoboTransformControler_KR38::placeEffects(float lift) {
    for (iron::ObjectRef& effect : transformeffects) effect->transform().setPosition(raised(resetpositon, lift));
}

void RoboTransformControler_KR38::hideEffects() {
    for (iron::ObjectRef& effect : transformeffects) effect->setActive(false);
}

iron::SceneObject& RoboTransformControler_KR38::mainCamera() const { return *world().findWithTag(iron::kMainCameraTag); }

void RoboTransformControler_KR38::cameraSwitch(iron::ObjectRef target, float distance, float height) const {
    mainCamera().getComponent<SmoothFollow>()->CameraSwitch(target, distance, height);
}

void RoboTransformControler_KR38::followArrived(const PlayerForm& form) {
    // The robot is followed from its own camera target, behind it; a vehicle by itself.
    iron::ObjectRef target = form.vehicle ? element(players, form.player, "players") : element(playercams, 0, "playercams");
    const FollowView view = form.arrivalView.value_or(FollowView{});
    cameraSwitch(target, view.distance, view.height);
}

void RoboTransformControler_KR38::clearUI() const { mainCamera().getComponent<GameDialogs_KR38>()->ClearUI(); }

void RoboTransformControler_KR38::showUI() const { mainCamera().getComponent<GameDialogs_KR38>()->ShowUI(); }

void RoboTransformControler_KR38::describeTransformation(iron::TypeBuilder<RoboTransformControler_KR38>& t) {
    using C = RoboTransformControler_KR38;
    t.method("start_transformationto_Obj", &C::start_transformationto_Obj)
        .method("transform_robotoobj", &C::transform_robotoobj)
        .method("transform_objto_obj", &C::transform_objto_obj)
        .method("starttransformation", &C::starttransformation)
        .method("starttransformation2", &C::starttransformation2)
        .method("hologramforRobo", &C::hologramforRobo)
        .method("hologramforCar", &C::hologramforCar)
        .method("playtransformsound", &C::playtransformsound)
        .method("off_heliplanetext", &C::off_heliplanetext)
        .method("start_transformto_Robo", &C::start_transformto_Robo);
}

}  // namespace ironshift
