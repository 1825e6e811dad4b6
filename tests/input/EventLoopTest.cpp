// SDL events pushed onto SDL's own queue and pumped into the level scene each frame, as the
// window loop does: a click on a button's laid-out rect runs its listener, two fingers steer and
// fire at once, a key and a gamepad stick move the joystick, and Escape opens the pause dialog.
#include "InputFixture.h"

#include "game/level/startmission_KR38.h"
#include "game/state/GlobalScripts.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"

namespace inputtest {
namespace {

class EventLoopTest : public InputTest {
protected:
    EventLoopTest() {
        // SDL's event queue alone: no window or display is needed to push and poll events.
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
        ironshift::GlobalScripts::CurrLevelIndex = 0;
        push(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720));
        EXPECT_TRUE(world.loadSceneNow("The City 1"));
        loop(90);
        // The mission starts from its dialog with a click, as a player starts it.
        if (at("/Canvas/DialogMission")->activeInHierarchy()) {
            click(centreOf("/Canvas/DialogMission/StartButton"));
            loop(60);
            EXPECT_FALSE(at("/Canvas/DialogMission")->activeInHierarchy());
        }
        EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
        stick = TouchJoystick::find(world, "playerjoystick");
    }
    ~EventLoopTest() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // The left button pressed and let go at a point, both before the next frame.
    static void click(glm::ivec2 point) {
        push(mouseButtonEvent(true, point.x, point.y));
        push(mouseButtonEvent(false, point.x, point.y));
    }
    // Frames as the window loop runs them: every queued event to the input, then a step.
    void loop(int n = 1) {
        for (int i = 0; i < n; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e) == 1) sdl->handle(e);
            world.step(kFrame);
        }
    }
    ObjectRef at(const std::string& path) { return world.findByPath(path); }
    // The centre of an object's rect as the canvas lays it out for the window.
    glm::ivec2 centreOf(const std::string& path) {
        for (const UiElement& e : layoutUi(world, world.input().screenSize())) {
            if (e.object == at(path)) return glm::ivec2(e.rect.center());
        }
        ADD_FAILURE() << path << " is not on screen";
        return glm::ivec2(-1);
    }
    bool flying() { return at("/robot")->getComponent<Animator>()->getBool("flymode"); }
    // Play has begun, as the level's start component leaves it: the back key now pauses.
    void playing() { ironshift::startmission_KR38::again = false; }

    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
    Ref<TouchJoystick> stick;
};

TEST_F(EventLoopTest, AClickOnAButtonsRectRunsItsListenerAtEitherWindowSize) {
    const glm::ivec2 fly = centreOf("/Canvas/GameControls/FlyButton");
    click(fly);
    loop();
    EXPECT_TRUE(flying()) << "Fly's listener took off";
    loop(130);

    // The window shrinks to a small phone's: the Land button has moved with the layout.
    push(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 480));
    loop();
    ASSERT_EQ(world.input().screenSize(), glm::vec2(800.0f, 480.0f));
    const glm::ivec2 land = centreOf("/Canvas/GameControls/LandButton");
    EXPECT_NE(land, fly);
    click(land);
    loop();
    EXPECT_FALSE(flying()) << "Land's listener came down";

    // A click beside every button lands on nothing.
    const int before = at("/Canvas/GameControls/FlyButton")->getComponent<Button>()->pressCount();
    click({400, 200});
    loop(2);
    EXPECT_EQ(at("/Canvas/GameControls/FlyButton")->getComponent<Button>()->pressCount(), before);
}

TEST_F(EventLoopTest, TwoFingersAtOnceSteerWithTheStickAndFire) {
    const ObjectRef robot = at("/robot");
    const glm::vec3 start = robot->transform().position();
    const glm::ivec2 fire = centreOf("/Canvas/GameControls/FireButton");
    const Ref<Button> fireButton = at("/Canvas/GameControls/FireButton")->getComponent<Button>();
    const int shots = fireButton->pressCount();

    // Finger 7 goes down in the stick's area and pushes up; finger 9 presses fire meanwhile.
    push(fingerEvent(SDL_FINGERDOWN, 7, 0.2f, 0.75f));
    loop();
    push(fingerEvent(SDL_FINGERMOTION, 7, 0.2f, 0.75f - 90.0f / 720.0f));
    push(fingerEvent(SDL_FINGERDOWN, 9, float(fire.x) / 1280.0f, float(fire.y) / 720.0f));
    loop();
    EXPECT_TRUE(stick->held());
    EXPECT_NEAR(stick->vertical(), 1.0f, 1e-3f);
    EXPECT_EQ(fireButton->pressCount(), shots + 1) << "fire took the second finger";
    if (const Ref<HoldButton> hold = at("/Canvas/GameControls/FireButton")->getComponent<HoldButton>()) {
        EXPECT_TRUE(hold->held()) << "a fire button that keeps firing is held while its finger stays";
    }

    loop(30);
    EXPECT_GT(glm::distance(robot->transform().position(), start), 1.0f) << "the stick walked the robot";
    push(fingerEvent(SDL_FINGERUP, 9, float(fire.x) / 1280.0f, float(fire.y) / 720.0f));
    loop();
    EXPECT_TRUE(stick->held()) << "lifting the fire finger leaves the stick held";
    push(fingerEvent(SDL_FINGERUP, 7, 0.2f, 0.75f - 90.0f / 720.0f));
    loop();
    EXPECT_FALSE(stick->held());
}

TEST_F(EventLoopTest, AKeyAndAGamepadStickMoveTheJoystick) {
    push(keyEvent(SDL_SCANCODE_D, true));
    loop();
    EXPECT_EQ(stick->axes(), glm::vec2(1.0f, 0.0f));
    push(keyEvent(SDL_SCANCODE_D, false));
    loop();
    EXPECT_FALSE(stick->held());

    push(axisEvent(0, SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed away from the player
    loop();
    EXPECT_TRUE(stick->held());
    EXPECT_NEAR(stick->vertical(), 1.0f, 1e-3f);
    push(axisEvent(0, SDL_CONTROLLER_AXIS_LEFTY, 0));
    loop();
    EXPECT_FALSE(stick->held());
}

TEST_F(EventLoopTest, EscapeOpensThePauseDialogAndAClickOnResumeClosesIt) {
    playing();
    push(keyEvent(SDL_SCANCODE_ESCAPE, true));
    push(keyEvent(SDL_SCANCODE_ESCAPE, false));
    loop();
    ASSERT_TRUE(at("/Canvas/paused")->activeInHierarchy());
    EXPECT_EQ(world.time().timeScale, 0.0f);

    const glm::ivec2 resume = centreOf("/Canvas/paused/ResumeButton");
    click(resume);
    loop();
    EXPECT_FALSE(at("/Canvas/paused")->activeInHierarchy());
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

}  // namespace
}  // namespace inputtest
