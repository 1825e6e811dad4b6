// The shipped level scene, loaded with the real loader: the player's forms, figures, buttons and
// walk handler are wired so that the form and fly buttons work.
#include "PlayerFixture.h"

#include "game/level/Levels.h"
#include "game/level/TimeController.h"
#include "game/player/Controls.h"
#include "game/player/JoyStickHandler.h"
#include "game/player/PlayerForms.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "game/player/SmoothFollow.h"
#include "game/state/GlobalScripts.h"
#include "platform/packages/BikeCamera.h"
#include "platform/packages/CarController.h"
#include "platform/packages/MapController.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneLoader.h"
#include "platform/input/KeyBinding.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace playertest {

using ironshift::GlobalScripts;

// Plays the shipped level scene through its own buttons and stick, and checks that it agrees with
// the game's form, controls and level tables. The constructor gives the world a scene loader; load
// then picks the level, loads the scene, presses Start and checks the log. After that a test finds
// objects by scene path, presses buttons or moves the stick, runs frames or seconds so the game
// can react, and reads the components' state. The level index is shared static state and must be
// set before the scene is loaded, as load does.
class LevelSceneTest : public PlayerTest {
protected:
    // EXPECT is used because an ASSERT returns from the function it is in, which a constructor
    // does not allow.
    LevelSceneTest() {
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
    }
    // An ASSERT that fails in here ends only this helper; the calling test carries on with
    // whatever was loaded.
    void load(int levelIndex) {
        GlobalScripts::CurrLevelIndex = levelIndex;
        ASSERT_TRUE(world.loadSceneNow("The City 1")) << world.log().errors().back();
        frames(90);
        press("/Canvas/DialogMission/StartButton");  // play begins with the mission dialog's Start
        frames(1);
        expectClean();
    }
    void expectClean() {
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
        // Broken references count as failures even when they were logged as ordinary lines and not
        // as errors.
        for (const std::string& line : world.log().lines()) {
            EXPECT_EQ(line.find("MissingReference"), std::string::npos) << line;
        }
    }
    // Presses through the Button component itself, so a button that refuses the press fails here
    // and not in some later check.
    void press(const std::string& path) { ASSERT_TRUE(world.findByPath(path)->getComponent<Button>()->press()) << path; }
    ObjectRef at(const std::string& path) { return world.findByPath(path); }

    // Initialised before the constructor body runs, and after the base fixture has set up the
    // registry it uses.
    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

// The robot in the street between the blocks east of the ring road: facing north, the place the
// follow camera would take, 35 m behind it, lies inside the block to the south.
TEST_F(LevelSceneTest, TheFollowCameraStaysOutOfTheBuildingsOfAStreetAndEasesBackOutWhenItOpens) {
    load(0);
    const ObjectRef robot = at("/robot");
    const Ref<ironshift::SmoothFollow> follow = at("/Main Camera")->getComponent<ironshift::SmoothFollow>();
    const iron::Transform& camera = at("/Main Camera")->transform();
    PhysicsWorld& physics = PhysicsWorld::of(world);
    // Leaves out height, since the camera may ride above what it follows.
    const auto horizontal = [](glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); };
    // Only x and z are replaced; keeping y leaves the robot at the height it already stands at.
    robot->transform().setPosition({120.0f, robot->transform().position().y, 0.0f});
    robot->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    frames(120);
    // These two are preconditions. Without the robot's own target and the long distance, the
    // camera would not reach the block and the test would prove nothing.
    ASSERT_EQ(follow->target, at("/robot/CamRobot"));
    ASSERT_FLOAT_EQ(follow->distance, 35.0f);

    // Two probes are needed. The overlap finds a camera inside a collider, and the cast from the
    // eye to the target finds a wall between them; a camera in the open behind a building passes
    // the first and fails the second.
    const auto expectInTheOpen = [&](const char* when) {
        SCOPED_TRACE(when);
        const glm::vec3 eye = camera.position();
        const glm::vec3 focus = follow->target->transform().position();
        EXPECT_TRUE(physics.overlapSphere(eye, 0.3f, false).empty()) << "the camera is inside something";
        EXPECT_FALSE(physics.sphereCast(eye, focus - eye, 0.1f, glm::distance(eye, focus), {true, {}}).has_value())
            << "a wall hides the robot";
    };
    expectInTheOpen("facing north");
    EXPECT_TRUE(follow->pulledIn());
    // Without the pull the distance would be about 35, so 12 leaves no doubt that the camera came
    // in.
    EXPECT_LT(horizontal(camera.position(), robot->transform().position()), 12.0f) << "pulled in to the block's wall";

    // Facing east, the street opens behind it: the camera eases back out to the follow's distance.
    robot->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    // Looked at part of the way round as well, because the camera must stay clear of the walls
    // while it swings, not only once it has settled.
    frames(30);
    expectInTheOpen("turning");
    frames(300);
    expectInTheOpen("facing east");
    EXPECT_FALSE(follow->pulledIn());
    EXPECT_NEAR(horizontal(camera.position(), follow->target->transform().position()), 35.0f, 0.01f);
}

TEST_F(LevelSceneTest, FormButtonsNameTheirFormsAndFlyButtonsPassTrueAndFalse) {
    load(0);
    const struct {
        const char* button;
        const char* method;
        MethodArg arg;
    } bindings[] = {
        {"FlyButton", "onflymode", true},
        {"LandButton", "onflymode", false},
        {"RobotButton", "start_transformationto_Obj", std::string("robot")},
        {"CarButton", "start_transformationto_Obj", std::string("car")},
        {"BikeButton", "start_transformationto_Obj", std::string("bike")},
        {"HelicopterButton", "start_transformationto_Obj", std::string("helicopter")},
        {"PlaneButton", "start_transformationto_Obj", std::string("plane")},
    };
    for (const auto& b : bindings) {
        SCOPED_TRACE(b.button);
        const Button& button = *at(std::string("/Canvas/GameControls/") + b.button)->getComponent<Button>();
        // Exactly one handler: a second one would make a single press act twice, and the lines
        // below read entry 0.
        ASSERT_EQ(button.onClick.size(), 1u);
        EXPECT_EQ(button.onClick[0].method, b.method);
        EXPECT_EQ(button.onClick[0].arg, b.arg);
        EXPECT_EQ(button.onClick[0].target, world.findWithTag("controls"));
    }
    EXPECT_TRUE(at("/robot")->getComponent<ironshift::JoyStickHandler>());
}

// The form table and the scene agree: each row's entry of `players` is an object of its name,
// and the controls it names exist.
TEST_F(LevelSceneTest, EveryRowOfTheFormTableIsItsFormInTheScene) {
    load(0);
    // The reference stays valid for the whole test because the scene is not loaded again.
    auto& c = *world.findWithTag("controls")->getComponent<ironshift::RoboTransformControler_KR38>();
    for (const ironshift::PlayerForm& form : ironshift::playerForms()) {
        SCOPED_TRACE(std::string(form.names[0]));
        // Guards the index used on the next lines; a row pointing past the end of the list stops
        // the test here.
        ASSERT_LT(form.player, c.players.size());
        ASSERT_TRUE(c.players[form.player]);
        EXPECT_TRUE(form.named(c.players[form.player]->name())) << c.players[form.player]->name();
        // Compares addresses, so looking up the scene object's name must return this very row and
        // not an equal copy or another row that shares the name.
        EXPECT_EQ(ironshift::playerForm(c.players[form.player]->name()), &form);
        // A row may have no canvas of its own, and then there is nothing to check.
        if (form.canvas) {
            ASSERT_LT(*form.canvas, c.playercanvas.size());
            EXPECT_TRUE(c.playercanvas[*form.canvas]);
        }
    }
    // One form can answer to several names, so both give the same row. A mere beginning of a name,
    // such as "robo" for "robot", finds nothing.
    EXPECT_EQ(ironshift::playerForm("truck"), ironshift::playerForm("car"));
    EXPECT_EQ(ironshift::playerForm("robo"), nullptr);
}

// The controls table and the scene agree: every control's default key (and gamepad button) is one
// a key binding of the level uses, and a form's key presses that form's button.
TEST_F(LevelSceneTest, EveryRowOfTheControlsTableIsBoundInTheScene) {
    load(0);
    std::vector<ObjectRef> bound;
    // A std::function, because the lambda calls itself to walk down through the children and needs
    // a name it can capture.
    std::function<void(const ObjectRef&)> visit = [&](const ObjectRef& o) {
        if (o->getComponent<KeyBinding>()) bound.push_back(o);
        for (const ObjectRef& child : o->transform().children()) visit(child);
    };
    for (const ObjectRef& root : world.roots()) visit(root);
    const auto bindsKey = [&](Key key) {
        return std::ranges::any_of(bound, [&](const ObjectRef& o) { return o->getComponent<KeyBinding>()->binds(key); });
    };
    const auto bindsButton = [&](GamepadButton b) {
        return std::ranges::any_of(bound, [&](const ObjectRef& o) { return o->getComponent<KeyBinding>()->binds(b); });
    };
    const std::vector<iron::ControlAction> controls = ironshift::gameControls();
    for (const iron::ControlAction& a : controls) {
        SCOPED_TRACE(std::string(a.id));
        EXPECT_TRUE(bindsKey(a.key)) << keyName(a.key);
        // The gamepad button is optional; a control without one is checked by its key alone.
        if (a.button) {
            EXPECT_TRUE(bindsButton(*a.button)) << gamepadButtonName(*a.button);
        }
    }
    for (const ironshift::PlayerForm& form : ironshift::playerForms()) {
        SCOPED_TRACE(std::string(form.names[0]));
        // Counted rather than just found: zero means the key does nothing for the form, and two
        // would start the switch twice.
        int pressing = 0;
        for (const ObjectRef& o : bound) {
            const Ref<Button> button = o->getComponent<Button>();
            // The order matters: the button is tested before its handlers are read, and the size
            // before entry 0 is used below.
            if (!o->getComponent<KeyBinding>()->binds(form.key) || !button || button->onClick.size() != 1) continue;
            const auto& call = button->onClick[0];
            if (call.method == "start_transformationto_Obj" && call.arg == MethodArg(std::string(form.names[0]))) ++pressing;
        }
        EXPECT_EQ(pressing, 1) << "one button for the form on its key " << keyName(form.key);
    }
}

// The level table and the scene agree: each row's level wakes its own enemy group and no other,
// shows its number and targets, gives its time, and locks the plane or not as its row says.
TEST_F(LevelSceneTest, EveryRowOfTheLevelTableIsItsLevelInTheScene) {
    for (std::size_t index = 0; index < ironshift::levels().size(); ++index) {
        const ironshift::LevelRow& row = ironshift::levels()[index];
        SCOPED_TRACE("level index " + std::to_string(index));
        // load ends by checking the whole log, so errors left from the previous level would be
        // blamed on this one.
        world.log().clear();
        load(static_cast<int>(index));
        for (int group = 1; group <= 5; ++group) {
            const ObjectRef enemies = at("/Enemy" + std::to_string(group));
            ASSERT_TRUE(enemies);
            // Checks both directions: the row's own group must be awake and the other four asleep.
            EXPECT_EQ(enemies->activeSelf(), group == row.enemyGroup) << "Enemy" << group;
        }
        EXPECT_EQ(at("/Canvas/HUD/leveltext")->getComponent<Text>()->text, "Level " + std::to_string(row.number));
        EXPECT_EQ(at("/Canvas/HUD/TotalCarstext")->getComponent<Text>()->text, "0/" + std::to_string(row.cars));
        EXPECT_EQ(at("/Canvas/HUD/TotalMonstertext")->getComponent<Text>()->text, "0/" + std::to_string(row.monsterTrucks));
        const float left = at("/Main Camera")->getComponent<ironshift::TimeController>()->timeLeft();
        // Some play time may already have passed inside load, so anything from just under two
        // seconds short up to the full limit is accepted.
        EXPECT_GT(left, static_cast<float>(row.timeLimit) - 2.0f);
        EXPECT_LE(left, static_cast<float>(row.timeLimit));
        // Pressed last because in a level where the plane is open it starts a form switch. The
        // notice must show exactly when the row keeps the flying forms locked.
        press("/Canvas/GameControls/PlaneButton");
        frames();
        EXPECT_EQ(at("/Canvas/HUD/UnlockHeliplane_text")->activeSelf(), !row.flyingFormsOpen);
    }
}

TEST_F(LevelSceneTest, PlaneButtonInLevelOneShowsTheLockNotice) {
    load(0);
    press("/Canvas/GameControls/PlaneButton");
    frames();
    EXPECT_TRUE(at("/Canvas/HUD/UnlockHeliplane_text")->activeSelf());
    // The refused press must leave the player in the robot form.
    EXPECT_TRUE(at("/robot")->activeSelf());
    frames(125);
    EXPECT_FALSE(at("/Canvas/HUD/UnlockHeliplane_text")->activeSelf());
    expectClean();
}

TEST_F(LevelSceneTest, RobotToCarToBikeToRobotByTheFormButtons) {
    load(0);
    const ObjectRef robot = at("/robot"), car = at("/car"), bike = at("/bike");
    // Reads the controller's field anew at each call, so the checks see the form of that moment
    // and not the one at the start.
    const auto current = [&] {
        return field<ObjectRef>(*world.findWithTag("controls")->getComponent<ironshift::RoboTransformControler_KR38>(),
                                "current_obj");
    };
    const auto followed = [&] { return at("/Mapplayer")->getComponent<MapController>()->followed; };

    press("/Canvas/GameControls/CarButton");
    // A switch takes time to play out, so the result is read a few seconds after the press and not
    // on the next frame.
    seconds(3.2);
    EXPECT_EQ(current(), car);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_FALSE(robot->activeSelf());
    EXPECT_TRUE(car->getComponent<CarController>()->canControl);
    EXPECT_TRUE(at("/Canvas/CarControls")->activeSelf());
    EXPECT_EQ(followed(), car);

    // Gives the finished switch another second before the next button is pressed.
    seconds(1.0);
    press("/Canvas/GameControls/BikeButton");
    seconds(3.7);
    EXPECT_EQ(current(), bike);
    EXPECT_TRUE(at("/Main Camera")->getComponent<BikeCamera>()->enabled());
    EXPECT_TRUE(at("/Canvas/BikeControls")->activeSelf());
    // The controls of the form just left must go away, or both sets would lie on the screen
    // together.
    EXPECT_FALSE(at("/Canvas/CarControls")->activeSelf());

    seconds(1.0);
    press("/Canvas/GameControls/RobotButton");
    seconds(3.7);
    EXPECT_EQ(current(), robot);
    EXPECT_TRUE(robot->activeSelf());
    EXPECT_FALSE(bike->activeSelf());
    EXPECT_FALSE(at("/Main Camera")->getComponent<BikeCamera>()->enabled());
    EXPECT_EQ(followed(), robot);
    // Lets whatever the last switch started run to its end, so that late errors are in the log
    // before it is checked.
    seconds(5.0);
    expectClean();
}

TEST_F(LevelSceneTest, TheRobotWalksTakesOffAndLands) {
    load(0);
    const ObjectRef robot = at("/robot");
    TouchJoystick& stick = *at("/Canvas/playerjoystick")->getComponent<TouchJoystick>();
    const Animator& anim = *robot->getComponent<Animator>();
    const AudioSource& steps = *robot->getComponent<AudioSource>();
    const glm::vec3 standing = robot->transform().position();
    EXPECT_NEAR(standing.y, 0.0f, 0.05f) << "the robot stands on the ground";

    // Two strokes: the first is silent, the second walks with footsteps.
    for (int stroke = 0; stroke < 2; ++stroke) {
        // The second axis at 1 is a full push forward, which the animator must receive unchanged
        // as "vertical".
        stick.setAxes({0, 1});
        frames(30);
        EXPECT_EQ(steps.isPlaying(), stroke == 1);
        EXPECT_FLOAT_EQ(anim.getFloat("vertical"), 1.0f);
        stick.release();
        // One frame for the walk handler to notice the released stick and stop the footsteps.
        frames();
        EXPECT_FALSE(steps.isPlaying());
    }
    EXPECT_GT(robot->transform().position().z - standing.z, 4.0f) << "the stick walks the robot forward";

    press("/Canvas/GameControls/FlyButton");
    frames();
    EXPECT_TRUE(anim.getBool("flymode"));
    EXPECT_FALSE(robot->getComponent<RigidBody>()->useGravity);
    // Flight is only checked for height and stick mode once the take-off climb is over.
    seconds(2.1);
    EXPECT_NEAR(robot->transform().position().y, 24.0f, 0.5f);
    EXPECT_EQ(stick.verticalMode, VerticalMode::WorldUp);
    stick.setAxes({0, 1});
    // The same push that walked the robot forward must now raise it instead, here by 10 above the
    // 24 reached at take-off.
    frames(60);
    EXPECT_NEAR(robot->transform().position().y, 24.0f + 10.0f, 0.5f) << "the stick now climbs at its vertical speed";
    stick.release();

    press("/Canvas/GameControls/LandButton");
    frames();
    EXPECT_FALSE(anim.getBool("flymode"));
    EXPECT_EQ(stick.verticalMode, VerticalMode::Forward);
    // The robot drops from about 34, so the wait has to cover the whole fall.
    seconds(4.0);
    EXPECT_NEAR(robot->transform().position().y, 0.0f, 0.1f) << "gravity brings it down";
    expectClean();
}

// One stick for five forms: whichever form is current moves with it, on the ground and in the air,
// and the hidden forms stay where they were left.
TEST_F(LevelSceneTest, TheStickMovesTheCurrentFormAndNoHiddenOne) {
    const struct {
        const char* form;
        const char* button;
        bool stickOnGround;  // car and bike drive with their pedals; the stick is hidden
    } forms[] = {
        {"robot", nullptr, true},       {"car", "CarButton", false},
        {"bike", "BikeButton", false},  {"helicopter", "HelicopterButton", true},
        {"plane", "PlaneButton", true},
    };
    // Must keep the same order as forms above, because the position of a form in that table is
    // used as an index into the positions read from this list.
    const char* const all[] = {"/robot", "/car", "/bike", "/helicopter", "/plane"};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        // Loaded afresh for each form, so nothing moved or switched in one pass reaches the next.
        load(5);  // Level 6: the helicopter and the plane are open
        // The robot has no button here because the level starts with it.
        if (f.button != nullptr) {
            press(std::string("/Canvas/GameControls/") + f.button);
            seconds(4.0);
        }
        const ObjectRef form = at(std::string("/") + f.form);
        ASSERT_TRUE(form->activeSelf());
        const ObjectRef joystick = at("/Canvas/playerjoystick");
        TouchJoystick& stick = *joystick->getComponent<TouchJoystick>();
        // The stick must already be bound to the new form, even where it is hidden on the ground.
        EXPECT_EQ(stick.controlled, form);
        EXPECT_EQ(joystick->activeSelf(), f.stickOnGround);

        // Read after the switch is done, so that placing the new form does not count as movement.
        std::vector<glm::vec3> before;
        for (const char* path : all) before.push_back(at(path)->transform().position());
        // Holds the list by reference and so compares with whatever was stored last, including the
        // positions taken again in the air.
        const auto hiddenStayed = [&] {
            for (std::size_t i = 0; i < std::size(all); ++i) {
                if (at(all[i]) == form) continue;
                EXPECT_LT(glm::distance(at(all[i])->transform().position(), before[i]), 1e-3f) << all[i] << " moved";
            }
        };

        if (f.stickOnGround) {
            stick.setAxes({0, 1});
            frames(30);
            stick.release();
            frames();
            // The pointer difference is the row's index: for the helicopter it is 3, which is also
            // its place in the list of paths.
            EXPECT_GT(glm::distance(form->transform().position(), before[&f - forms]), 3.0f) << "the stick moves it";
            hiddenStayed();
        }

        press("/Canvas/GameControls/FlyButton");
        seconds(2.5);  // the climb is over: the stick now raises and lowers the form
        // In flight the stick has to show for the car and the bike too, although it was hidden
        // while they drove.
        ASSERT_TRUE(joystick->activeSelf());
        ASSERT_EQ(stick.verticalMode, VerticalMode::WorldUp);
        // Overwrites the old positions, so the checks in the air cover only what the stick does
        // after the climb.
        for (std::size_t i = 0; i < std::size(all); ++i) before[i] = at(all[i])->transform().position();
        for (const float up : {1.0f, -1.0f}) {
            const float height = form->transform().position().y;
            stick.setAxes({0, up});
            frames(30);
            // Multiplying by the direction makes one check serve both ways: a drop of 5 with up at
            // -1 gives +5, which is above 3.
            EXPECT_GT(up * (form->transform().position().y - height), 3.0f) << "up " << up;
        }
        stick.release();
        frames();
        hiddenStayed();
        expectClean();
    }
}

}  // namespace playertest
