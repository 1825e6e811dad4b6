// The desktop and gamepad controls in the shipped level scene, fed as SDL events: every key goes
// through the same on-screen joystick and buttons as a finger.
#include "InputFixture.h"

#include "game/combat/WeaponController.h"
#include "game/level/startmission_KR38.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "game/state/GlobalScripts.h"
#include "platform/input/KeyBinding.h"
#include "platform/packages/CarController.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace inputtest {
namespace {

// Each test gets a new fixture and so a freshly loaded level, already past the mission dialog with
// play begun. The level index and the again flag are statics that outlive the world, so the
// constructor sets them every time instead of relying on what an earlier test left.
class LevelControlsTest : public InputTest {
protected:
    LevelControlsTest() {
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
        // Set before the scene loads, so whatever reads the index during the level's start sees
        // the first level.
        ironshift::GlobalScripts::CurrLevelIndex = 0;
        EXPECT_TRUE(world.loadSceneNow("The City 1"));
        // The start runs for 90 frames before the Start button is pressed; press() has to report
        // success.
        frames(90);
        // Play begins with the mission dialog's Start.
        EXPECT_TRUE(at("/Canvas/DialogMission/StartButton")->getComponent<Button>()->press());
        frames(1);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
        // Play has begun, as the level's start component leaves it: the back key now pauses.
        ironshift::startmission_KR38::again = false;
    }
    // Also finds inactive objects, which the checks on hidden dialogs and controls depend on.
    ObjectRef at(const std::string& path) { return world.findByPath(path); }
    // The form is read by field name from the component on the object tagged "controls", so
    // renaming that field means changing the string here as well.
    ObjectRef currentForm() {
        return field<ObjectRef>(*world.findWithTag("controls")->getComponent<ironshift::RoboTransformControler_KR38>(),
                                "current_obj");
    }
    bool flying() { return at("/robot")->getComponent<Animator>()->getBool("flymode"); }

    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

TEST_F(LevelControlsTest, EscapeOpensThePauseDialogWhichListsTheControlsAndKeysThenPressNothing) {
    const ObjectRef robot = at("/robot");
    tap(SDL_SCANCODE_ESCAPE);
    frames(1);
    EXPECT_TRUE(at("/Canvas/paused")->activeSelf());
    EXPECT_EQ(world.time().timeScale, 0.0f);
    // Only key phrases are looked for, so the help text may be reworded around them, but a changed
    // key binding has to be changed in the text and here.
    const std::string& help = at("/Canvas/paused/Controls")->getComponent<Text>()->text;
    for (const char* words : {"WASD", "Space", "F takes off", "1 to 5", "Q switches weapons", "Esc", "left stick"}) {
        EXPECT_NE(help.find(words), std::string::npos) << words;
    }

    // The game controls are hidden behind the dialog: their keys do nothing.
    tap(SDL_SCANCODE_F);
    tap(SDL_SCANCODE_3);
    // The world is still stepped and fed input while timeScale is 0, so a key that got past the
    // dialog would have ten frames to show it.
    frames(10);
    EXPECT_FALSE(flying());
    EXPECT_EQ(currentForm(), robot);
    // The count shows that the press never reached the button, not merely that it had no effect.
    EXPECT_EQ(at("/Canvas/GameControls/FlyButton")->getComponent<Button>()->pressCount(), 0);
}

TEST_F(LevelControlsTest, TheGamepadsStartPausesToo) {
    // Only the press is sent: pausing does not wait for the button to be released.
    send(padButtonEvent(0, SDL_CONTROLLER_BUTTON_START, true));
    frames(1);
    EXPECT_TRUE(at("/Canvas/paused")->activeSelf());
}

TEST_F(LevelControlsTest, FTakesOffAndLandsOnePressEachAndTheStickSteersInTheAir) {
    const ObjectRef robot = at("/robot");
    tap(SDL_SCANCODE_F);
    frames(1);
    EXPECT_TRUE(flying());
    EXPECT_TRUE(at("/Canvas/GameControls/LandButton")->activeSelf());
    // Fly and Land both answer to F, and Land appears in the frame of the press. A count of 0
    // shows that the one press did not land the robot again.
    EXPECT_EQ(at("/Canvas/GameControls/LandButton")->getComponent<Button>()->pressCount(), 0);
    // Outlasts the two-second climb, during which the controls are hidden.
    seconds(2.1);

    // Measured after the climb, so the gain of more than 5 units below comes from the stick and
    // not from the take-off.
    const float height = robot->transform().position().y;
    // SDL reports a stick pushed up as negative, so -32768 is full travel upwards.
    send(axisEvent(0, SDL_CONTROLLER_AXIS_LEFTY, -32768));
    frames(60);
    EXPECT_GT(robot->transform().position().y, height + 5.0f) << "the stick climbs in the air";
    send(axisEvent(0, SDL_CONTROLLER_AXIS_LEFTY, 0));

    // Y on the gamepad lands as F would. Only the flag and the buttons are checked, so the descent
    // is not waited for.
    send(padButtonEvent(0, SDL_CONTROLLER_BUTTON_Y, true));
    frames(1);
    EXPECT_FALSE(flying());
    EXPECT_TRUE(at("/Canvas/GameControls/FlyButton")->activeSelf());
}

TEST_F(LevelControlsTest, NumberKeysChooseTheFormsAndTheCarsPedalsAnswerToTheSameKeysAsTheStick) {
    tap(SDL_SCANCODE_2);
    // The change of form takes time; the car becomes the current form within these 3.2 seconds.
    seconds(3.2);
    ASSERT_EQ(currentForm(), at("/car"));
    // The walking joystick is hidden in the car, so W and the stick have to act through the pedal
    // buttons instead.
    EXPECT_FALSE(at("/Canvas/playerjoystick")->activeSelf());

    sendKey(SDL_SCANCODE_W, true);
    frames(2);
    EXPECT_TRUE(at("/Canvas/CarControls/Accelerate")->getComponent<HoldButton>()->held());
    sendKey(SDL_SCANCODE_W, false);
    // About 0.92 of full travel to the left (30000 / 32768), which has to hold the Left button
    // without touching Accelerate.
    send(axisEvent(0, SDL_CONTROLLER_AXIS_LEFTX, -30000));
    frames(2);
    EXPECT_FALSE(at("/Canvas/CarControls/Accelerate")->getComponent<HoldButton>()->held());
    EXPECT_TRUE(at("/Canvas/CarControls/Left")->getComponent<HoldButton>()->held());
    send(axisEvent(0, SDL_CONTROLLER_AXIS_LEFTX, 0));

    // Helicopter and plane stay locked in level 1: the key shows the notice, as the button does.
    tap(SDL_SCANCODE_4);
    frames(1);
    EXPECT_TRUE(at("/Canvas/HUD/UnlockHeliplane_text")->activeSelf());
    seconds(1.0);
    // Form 1 is the robot, so the test ends in the form it began with.
    tap(SDL_SCANCODE_1);
    seconds(3.7);
    EXPECT_EQ(currentForm(), at("/robot"));
}

TEST_F(LevelControlsTest, SpaceAndTheGamepadsAFireThroughTheFireButton) {
    const Ref<KeyBinding> fire = at("/Canvas/GameControls/FireButton")->getComponent<KeyBinding>();
    ASSERT_TRUE(fire);
    // The whole list is compared, so binding a second key to this button fails here too.
    EXPECT_EQ(fire->keys, std::vector<std::string>{"space"});
    // Presses are counted from here: one for the tap of Space and one for A, each in its own
    // frame, gives before + 2.
    const int before = at("/Canvas/GameControls/FireButton")->getComponent<Button>()->pressCount();
    tap(SDL_SCANCODE_SPACE);
    frames(1);
    send(padButtonEvent(0, SDL_CONTROLLER_BUTTON_A, true));
    frames(1);
    EXPECT_EQ(at("/Canvas/GameControls/FireButton")->getComponent<Button>()->pressCount(), before + 2);
}

TEST_F(LevelControlsTest, HoldingSpaceFiresOneRocketAndKeepsTheWeaponFiringUntilLetGo) {
    const Ref<Button> rocket = at("/Canvas/GameControls/FireButton")->getComponent<Button>();
    const Ref<HoldButton> weapon = at("/Canvas/GameControls/WeaponFireButton")->getComponent<HoldButton>();
    ASSERT_TRUE(weapon);
    const int rockets = rocket->pressCount();
    sendKey(SDL_SCANCODE_SPACE, true);
    // Space is bound to both buttons. The rocket's plain button reacts to the press alone, while
    // the weapon's hold button stays down for all 30 frames.
    frames(30);
    EXPECT_EQ(rocket->pressCount(), rockets + 1) << "one rocket per press, however long the hold";
    EXPECT_TRUE(weapon->held());
    sendKey(SDL_SCANCODE_SPACE, false);
    frames(1);
    EXPECT_FALSE(weapon->held());
    // E is the weapon alone.
    sendKey(SDL_SCANCODE_E, true);
    frames(2);
    EXPECT_TRUE(weapon->held());
    // Still the single rocket from Space, so E is not bound to the rocket button.
    EXPECT_EQ(rocket->pressCount(), rockets + 1);
    sendKey(SDL_SCANCODE_E, false);
}

TEST_F(LevelControlsTest, SpaceHeldThroughATakeOffAndAFormSwitchFiresAgainOnceTheNewFormCanFire) {
    const Ref<HoldButton> weapon = at("/Canvas/GameControls/WeaponFireButton")->getComponent<HoldButton>();
    // Reads the weapon controller's own flag. held() tells only about the button, so both are
    // checked to show that the hold really reaches the weapon.
    const auto firing = [&] {
        return field<bool>(*world.findWithTag("controls")->getComponent<ironshift::WeaponController>(), "checkfire");
    };
    // The key goes down once and is not released until the end of the test, so each later return
    // to firing comes from the hold being taken up again, not from a new press.
    sendKey(SDL_SCANCODE_SPACE, true);
    frames(2);
    ASSERT_TRUE(weapon->held());

    // The controls hide for the climb and come back with it: the key still fires.
    tap(SDL_SCANCODE_F);
    frames(1);
    EXPECT_TRUE(flying());
    EXPECT_FALSE(firing());
    seconds(2.1);
    EXPECT_TRUE(at("/Canvas/GameControls")->activeSelf());
    EXPECT_TRUE(weapon->held());
    EXPECT_TRUE(firing());

    // Into the car, the key still down: the car fires once it has arrived.
    tap(SDL_SCANCODE_2);
    frames(1);
    // Firing stops within a frame of choosing the car, although Space is still down.
    EXPECT_FALSE(firing());
    seconds(3.2);
    ASSERT_EQ(currentForm(), at("/car"));
    EXPECT_TRUE(weapon->held());
    EXPECT_TRUE(firing());

    // After two interruptions the release must still be noticed, or the car would go on firing.
    sendKey(SDL_SCANCODE_SPACE, false);
    frames(1);
    EXPECT_FALSE(weapon->held());
    EXPECT_FALSE(firing());
}

}  // namespace
}  // namespace inputtest
