// The player controller's steps that differ by how a form is driven: how the robot turns into it,
// how it arrives from the robot and from another vehicle, and what taking off and landing hand
// over. Each form's row names its drive; the switch and the flight run the drive's steps.
#include "game/level/GameDialogs_KR38.h"
#include "game/player/FormParts.h"
#include "game/player/PlayerForms.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "game/player/SmoothFollow.h"
#include "game/player/Tranformationplayer.h"
#include "platform/core/World.h"

namespace ironshift {

namespace {

glm::vec3 raised(glm::vec3 position, float lift) { return position + glm::vec3(0.0f, lift, 0.0f); }

}  // namespace

const RoboTransformControler_KR38::DriveSteps& RoboTransformControler_KR38::stepsOf(const PlayerForm& form) {
    using C = RoboTransformControler_KR38;
    static const DriveSteps car{&C::turnOutOfFigure, &C::driveInFromRobot, &C::driveInFromVehicle, &C::carTakesOff, &C::carLands};
    static const DriveSteps bike{&C::turnOutOfRunningRobot, &C::bikeIn, &C::bikeIn, &C::bikeTakesOff, &C::bikeLands};
    static const DriveSteps stick{&C::turnOutOfRunningRobot, &C::stickInFromRobot, &C::stickInFromVehicle, &C::stickTakesOff,
                                  &C::stickLands};
    switch (form.drive) {
        case FormDrive::Car: return car;
        case FormDrive::Bike: return bike;
        case FormDrive::Stick: break;
    }
    return stick;
}

void RoboTransformControler_KR38::runStep(DriveStep DriveSteps::*step, const PlayerForm& form) { (this->*(stepsOf(form).*step))(form); }

// The car turns out of the robot's own figure.
void RoboTransformControler_KR38::turnOutOfFigure(const PlayerForm&) {
    log("active");
    robotTransform->setActive(true);
    const iron::Transform& robot = element(players, playerForms(world()).front().player, "players")->transform();
    robotTransform->transform().setPositionAndRotation(robot.position(), robot.rotation());
}

// The bike, helicopter and plane turn out of the running robot.
void RoboTransformControler_KR38::turnOutOfRunningRobot(const PlayerForm&) { showAnimrobotAtResetPosition(); }

void RoboTransformControler_KR38::driveIn(const PlayerForm& to) {
    followArrived(to);
    current_obj->setActive(true);
    letCarDrive(*current_obj);
}

void RoboTransformControler_KR38::driveInFromRobot(const PlayerForm& to) {
    driveIn(to);
    // The car always arrives with its controls, whatever hid them meanwhile.
    if (to.canvas) element(playercanvas, *to.canvas, "playercanvas")->setActive(true);
    current_obj->transform().setPosition(raised(resetpositon, to.liftFromRobot));
    robotTransform->getComponent<Tranformationplayer>()->play_transformation();
}

void RoboTransformControler_KR38::driveInFromVehicle(const PlayerForm& to) { driveIn(to); }

void RoboTransformControler_KR38::bikeIn(const PlayerForm&) {
    handCameraToBike();
    current_obj->setActive(true);
}

void RoboTransformControler_KR38::stickIn(const PlayerForm& to, float lift, std::optional<float> stickSpeed) {
    current_obj->setActive(true);
    current_obj->transform().setPosition(raised(resetpositon, lift));
    p_joystick->setActive(true);
    followArrived(to);
    if (stickSpeed) setStickVerticalSpeed(*p_joystick, *stickSpeed);
    setStickVertical(*p_joystick, iron::VerticalMode::Forward);
}

void RoboTransformControler_KR38::stickInFromRobot(const PlayerForm& to) { stickIn(to, to.liftFromRobot, std::nullopt); }

void RoboTransformControler_KR38::stickInFromVehicle(const PlayerForm& to) {
    stickIn(to, to.liftFromVehicle, to.stickSpeedFromVehicle);
    if (!to.vehicle) {
        // Back to the robot: its hologram comes down and the figure goes.
        check = false;
        check1 = true;
        startRoutine(hologramforCar());
        Animrobot->setActive(false);
    }
}

// The car and the bike hand their controls to the stick and pull the camera back.
void RoboTransformControler_KR38::carTakesOff(const PlayerForm& form) {
    element(playercanvas, *form.canvas, "playercanvas")->setActive(false);
    setCarControllerEnabled(*current_obj, false);
}

void RoboTransformControler_KR38::bikeTakesOff(const PlayerForm& form) {
    element(playercanvas, *form.canvas, "playercanvas")->setActive(false);
    setBikeCameraEnabled(mainCamera(), false);
    setBikeControllerEnabled(*current_obj, false);
}

void RoboTransformControler_KR38::stickTakesOff(const PlayerForm&) {}

void RoboTransformControler_KR38::carLands(const PlayerForm& form) {
    element(playercanvas, *form.canvas, "playercanvas")->setActive(true);
    p_joystick->setActive(false);
    setCarControllerEnabled(*current_obj, true);
    cameraSwitch(element(players, form.player, "players"), form.flyingView->distance, form.flyingView->height);
}

void RoboTransformControler_KR38::bikeLands(const PlayerForm& form) {
    element(playercanvas, *form.canvas, "playercanvas")->setActive(true);
    p_joystick->setActive(false);
    setBikeCameraEnabled(mainCamera(), true);
    mainCamera().getComponent<SmoothFollow>()->setEnabled(false);
    setBikeControllerEnabled(*current_obj, true);
}

void RoboTransformControler_KR38::stickLands(const PlayerForm&) { setStickVertical(*p_joystick, iron::VerticalMode::Forward); }

}  // namespace ironshift
