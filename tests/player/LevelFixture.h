#pragma once
// A small level built in code: the "controls" object with the player controller, the five forms
// with their fly controllers and rigid bodies, the main camera with the follow camera, the
// dialogs and the bike camera, the joystick, the minimap, the transformation figures and the
// holograms, with the packages' own joystick, car and bike controllers, bike camera and minimap.
//
// The forms' rigid bodies are disabled: they keep the flags the game sets, but stay out of the
// physics world, so a form stands exactly where the game puts it instead of falling.

#include <string>
#include <vector>

#include "PlayerFixture.h"

#include "game/level/GameDialogs_KR38.h"
#include "game/player/BikeflyContrloler.h"
#include "game/player/Carflycontroler.h"
#include "game/player/Helicoptercontroler.h"
#include "game/player/PlaneControler.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "game/player/Roboflycontroler.h"
#include "game/player/SmoothFollow.h"
#include "game/player/Tranformationplayer.h"
#include "game/state/GlobalScripts.h"
#include "platform/audio/AudioSource.h"
#include "platform/packages/BikeCamera.h"
#include "platform/packages/BikeController.h"
#include "platform/packages/CarController.h"
#include "platform/packages/MapController.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Animator.h"
#include "platform/ui/Text.h"

namespace playertest {

using ironshift::GlobalScripts;
using ironshift::RoboTransformControler_KR38;
using ironshift::SmoothFollow;
using Controller = RoboTransformControler_KR38;

// Where the robot stands when the level begins, and how it is turned.
inline const glm::vec3 kSpawn{10.0f, 0.0f, -4.0f};
inline const glm::vec3 kSpawnAngles{0.0f, 90.0f, 0.0f};

class LevelTest : public PlayerTest {
protected:
    // Builds the level for `levelIndex` and runs it past its first second, when the car
    // controls have been put away.
    void startLevel(int levelIndex = 0, const char* carName = "car") {
        GlobalScripts::CurrLevelIndex = levelIndex;
        buildCamera();
        ObjectRef controls = object("controls");
        controls->setTag("controls");
        c = &*controls->addComponent<Controller>();
        sound = &*controls->addComponent<AudioSource>();
        c->audio = Ref<AudioSource>(sound->handle());
        c->transformsound = AudioClip{"transform"};

        robot = form("robot", true);
        robot->addComponent<ironshift::Roboflycontroler>();
        car = form(carName, false);
        car->addComponent<ironshift::Carflycontroler>();
        carController = &*car->addComponent<CarController>();
        carController->canControl = false;
        bike = form("bike", false);
        bike->addComponent<ironshift::BikeflyContrloler>();
        bikeController = &*bike->addComponent<BikeController>();
        helicopter = form("helicopter", false);
        helicopter->addComponent<ironshift::Helicoptercontroler>();
        plane = form("plane", false);
        plane->addComponent<ironshift::PlaneControler>();
        c->players = {robot, car, bike, helicopter, plane};

        c->playercams = {object("behindRobot"), object("wideView")};
        c->playercanvas = {object("CarControls"), object("BikeControls", false)};
        c->flyuibtns = {object("TakeOffButton"), object("LandingButton")};
        c->transformeffects = {object("Sparks"), object("Smoke")};
        c->Animrobot = object("Animrobot", false);
        c->robotTransform = object("robotTransform", false);
        figure = &*c->robotTransform->addComponent<Animator>();
        c->robotTransform->addComponent<ironshift::Tranformationplayer>();
        c->Mapplayer = object("Mapplayer");
        map = &*c->Mapplayer->addComponent<MapController>();
        c->UnlockHeliplane_text = object("UnlockHeliplane_text", false);

        c->hologram = object("hologram");
        c->hologram->transform().setPosition({0, 50, 0});
        c->reset_hol = object("reset_hol");
        c->reset_hol->transform().setPosition({0, 60, 0});
        c->hologram2 = object("hologram2", false);
        c->hologram2->transform().setPosition({5, 50, 0});
        c->Beam = object("Beam", false);
        c->reset_hol1 = object("reset_hol1");
        c->reset_hol1->transform().setPosition({5, 70, 0});

        ObjectRef joystick = object("p_joystick");
        stick = &*joystick->addComponent<TouchJoystick>();
        stick->joystickName = "playerjoystick";
        stick->useKeys = false;
        stick->useGamepad = false;
        c->p_joystick = joystick;

        for (int i = 1; i <= 4; ++i) {
            c->Env.push_back(TemplateRef{world.createTemplateObject("Env" + std::to_string(i))});
            c->SkyboXx.push_back(Material{"sky" + std::to_string(i)});
        }
        c->Enemy1 = object("Enemy1", false);
        c->Enemy2 = object("Enemy2", false);
        c->Enemy3 = object("Enemy3", false);
        c->Enemy4 = object("Enemy4", false);
        c->Enemy5 = object("Enemy5", false);
        c->pos1 = object("pos1");
        c->pos1->transform().setPosition(kSpawn);
        c->pos1->transform().setEulerAngles(kSpawnAngles);
        c->TotalCarstext = text("TotalCarstext");
        c->TotalMonstertext = text("TotalMonstertext");
        c->leveltext = text("leveltext");
        c->totalstatementtext = text("totalstatementtext");

        seconds(1.1);
        world.log().clear();
    }

    // --- What the player does ------------------------------------------------------------------
    // A form button, pressed between frames; game time at the press is kept in `pressedAt`.
    void press(const std::string& form) {
        pressedAt = world.time().time;
        ASSERT_TRUE(call(*c, "start_transformationto_Obj", form));
    }
    void takeOff() { ASSERT_TRUE(call(*c, "onflymode", true)); }
    void land() { ASSERT_TRUE(call(*c, "onflymode", false)); }
    // Frames until `s` seconds after the last press.
    void untilAfterPress(double s) {
        while (world.time().time < pressedAt + s - 1e-6) world.step(kFrame);
    }
    // A finished switch into `form` from whatever is current.
    void become(const std::string& form) {
        press(form);
        untilAfterPress(8.0);
    }

    // --- What the test reads -------------------------------------------------------------------
    ObjectRef formNamed(const std::string& name) {
        for (ObjectRef f : c->players) {
            if (f->name() == name) return f;
        }
        return {};
    }
    ObjectRef current() { return field<ObjectRef>(*c, "current_obj"); }
    bool check() { return field<bool>(*c, "check"); }
    bool check1() { return field<bool>(*c, "check1"); }
    RigidBody& body(ObjectRef form) { return *form->getComponent<RigidBody>(); }
    bool uiShown() {
        return dialogs->GameControls->activeSelf() && dialogs->btn_Paused->activeSelf() && dialogs->timebg->activeSelf();
    }
    int transformSounds() { return sound->oneShotCount(c->transformsound); }
    bool stickForward() { return stick->verticalMode == VerticalMode::Forward; }
    bool stickUpAndDown() { return stick->verticalMode == VerticalMode::WorldUp; }
    // The camera view: target, distance, height.
    void expectView(ObjectRef target, float distance, float height) {
        EXPECT_EQ(follow->target, target) << "camera target " << (follow->target ? follow->target->name() : "none");
        EXPECT_FLOAT_EQ(follow->distance, distance);
        EXPECT_FLOAT_EQ(follow->height, height);
    }

    Controller* c = nullptr;
    SmoothFollow* follow = nullptr;
    ironshift::GameDialogs_KR38* dialogs = nullptr;
    BikeCamera* bikeCamera = nullptr;
    AudioSource* sound = nullptr;
    TouchJoystick* stick = nullptr;
    CarController* carController = nullptr;
    BikeController* bikeController = nullptr;
    MapController* map = nullptr;
    Animator* figure = nullptr;
    ObjectRef camera, robot, car, bike, helicopter, plane;
    double pressedAt = 0.0;

private:
    void buildCamera() {
        camera = object("Main Camera");
        camera->setTag("MainCamera");
        follow = &*camera->addComponent<SmoothFollow>();
        bikeCamera = &*camera->addComponent<BikeCamera>();
        bikeCamera->setEnabled(false);
        dialogs = &*camera->addComponent<ironshift::GameDialogs_KR38>();
        dialogs->GameControls = object("GameControls");
        dialogs->btn_Paused = object("btn_Paused");
        dialogs->timebg = object("timebg");
        dialogs->vehiclecanvas = object("vehiclecanvas");
        dialogs->finalTime = text("finalTime");
    }
    ObjectRef form(const std::string& name, bool active) {
        ObjectRef o = object(name, active);
        o->transform().setPosition({-20, 3, 7});
        o->addComponent<RigidBody>()->setEnabled(false);
        return o;
    }
    Ref<Text> text(const std::string& name) { return world.createObject(name)->addComponent<Text>(); }
};

}  // namespace playertest
