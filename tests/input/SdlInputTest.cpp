// SDL events through the translator into the world's input, read by the packages' joystick the
// way the level reads it.
#include "InputFixture.h"

#include "platform/packages/TouchJoystick.h"

namespace inputtest {
namespace {

class SdlInputTest : public InputTest {
protected:
    SdlInputTest() {
        robot = object("robot");
        stick = object("joystick")->addComponent<TouchJoystick>();
        stick->controlled = robot;
        stick->verticalSpeed = 6.0f;
    }
    ObjectRef robot;
    Ref<TouchJoystick> stick;
};

TEST_F(SdlInputTest, AKeyPressMovesTheJoystickUntilItIsReleased) {
    sendKey(SDL_SCANCODE_W, true);
    frames(1);
    EXPECT_EQ(stick->axes(), glm::vec2(0.0f, 1.0f));
    EXPECT_TRUE(stick->held());
    send(keyEvent(SDL_SCANCODE_W, true, /*repeat=*/true));  // auto-repeat changes nothing
    frames(59);
    EXPECT_NEAR(robot->transform().position().z, 6.0f, 1e-3f);
    sendKey(SDL_SCANCODE_W, false);
    frames(1);
    EXPECT_FALSE(stick->held());
    sendKey(SDL_SCANCODE_LEFT, true);
    frames(1);
    EXPECT_EQ(stick->axes(), glm::vec2(-1.0f, 0.0f));
}

TEST_F(SdlInputTest, AGamepadAxisMovesTheJoystickAndUnpluggingThePadLetsGo) {
    send(axisEvent(3, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    send(axisEvent(3, SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed away from the player: up
    send(padButtonEvent(3, SDL_CONTROLLER_BUTTON_A, true));
    frames(1);
    EXPECT_EQ(world.input().leftStick(), glm::vec2(1.0f, 1.0f));
    EXPECT_TRUE(world.input().buttonHeld(GamepadButton::A));
    EXPECT_TRUE(world.input().buttonHeld(GamepadButton::StickRight));
    EXPECT_TRUE(stick->held());
    EXPECT_NEAR(stick->horizontal(), 0.7071f, 1e-3f);
    EXPECT_NEAR(stick->vertical(), 0.7071f, 1e-3f);

    send(padRemovedEvent(3));
    frames(1);
    EXPECT_EQ(world.input().leftStick(), glm::vec2(0.0f));
    EXPECT_TRUE(world.input().buttonUp(GamepadButton::A));
    EXPECT_FALSE(world.input().buttonHeld(GamepadButton::StickRight));
    EXPECT_FALSE(stick->held());
}

TEST_F(SdlInputTest, TriggersAndStickDirectionsPressPastHalfWayAndLetGoBelowTheLowerMark) {
    const struct {
        Sint16 value;
        bool held;
    } steps[] = {{10000, false}, {20000, true}, {14000, true}, {12000, false}, {32767, true}, {0, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.value);
        send(axisEvent(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, s.value));
        send(axisEvent(1, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(-s.value)));
        frames(1);
        EXPECT_EQ(world.input().buttonHeld(GamepadButton::RightTrigger), s.held);
        EXPECT_EQ(world.input().buttonHeld(GamepadButton::StickLeft), s.held);
    }
}

TEST_F(SdlInputTest, TwoFingersAtOnceEachKeepTheirOwnTrack) {
    // Finger A on the stick's area (lower left), finger B on the right half where the fire
    // button sits; B goes down while A steers and comes up while A still holds.
    send(fingerEvent(SDL_FINGERDOWN, 11, 0.2f, 0.75f));
    frames(1);
    send(fingerEvent(SDL_FINGERMOTION, 11, 0.2f, 0.75f - 0.1f));  // 80 px up
    send(fingerEvent(SDL_FINGERDOWN, 42, 0.9f, 0.8f));
    frames(1);
    // The radius is 100 px of the 1280x720 layout, scaled with this 1000x800 window.
    EXPECT_NEAR(stick->vertical(), 80.0f / stick->pixelRadius({1000.0f, 800.0f}), 1e-4f);
    EXPECT_EQ(stick->horizontal(), 0.0f);
    ASSERT_EQ(world.input().touches().size(), 2u);
    EXPECT_EQ(world.input().touches()[1], (Touch{2, {900.0f, 640.0f}, Touch::Phase::Began}));

    send(fingerEvent(SDL_FINGERUP, 42, 0.9f, 0.8f));
    frames(1);
    EXPECT_TRUE(stick->held());
    EXPECT_EQ(world.input().touches()[1].phase, Touch::Phase::Ended);
    send(fingerEvent(SDL_FINGERUP, 11, 0.2f, 0.65f));
    frames(1);
    EXPECT_FALSE(stick->held());
}

TEST_F(SdlInputTest, TheMouseIsFingerZeroAndSdlsCopiesBetweenMouseAndTouchAreIgnored) {
    send(mouseButtonEvent(true, 200, 700));
    send(mouseButtonEvent(true, 500, 500, SDL_TOUCH_MOUSEID));  // a finger SDL also reports as a mouse
    frames(1);
    ASSERT_EQ(world.input().touches().size(), 1u);
    EXPECT_EQ(world.input().touches()[0], (Touch{InputState::kMouseFinger, {200.0f, 700.0f}, Touch::Phase::Began}));
    send(mouseMotionEvent(200, 600));
    send(fingerEvent(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // the mouse SDL also reports as a finger
    frames(1);
    ASSERT_EQ(world.input().touches().size(), 1u);
    EXPECT_EQ(stick->vertical(), 1.0f);
    send(mouseButtonEvent(false, 200, 600));
    frames(1);
    EXPECT_FALSE(stick->held());
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfHeldKeysFingersAndTheStick) {
    sendKey(SDL_SCANCODE_D, true);
    send(fingerEvent(SDL_FINGERDOWN, 5, 0.1f, 0.9f));
    send(axisEvent(0, SDL_CONTROLLER_AXIS_LEFTY, 32767));
    frames(1);
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    frames(1);
    EXPECT_FALSE(world.input().keyHeld(Key::D));
    EXPECT_EQ(world.input().leftStick(), glm::vec2(0.0f));
    frames(1);
    EXPECT_TRUE(world.input().touches().empty());
    EXPECT_FALSE(stick->held());
    // The key-up SDL sends on return changes nothing; a new press works again.
    sendKey(SDL_SCANCODE_D, false);
    frames(1);
    sendKey(SDL_SCANCODE_D, true);
    frames(1);
    EXPECT_EQ(stick->horizontal(), 1.0f);
}

TEST_F(SdlInputTest, TheBackKeyIsEscapeOrAPhonesBackKeyAndTheWindowSizeScalesTouches) {
    for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        tap(code);
        frames(1);
        EXPECT_TRUE(world.input().backPressed()) << code;
        frames(1);
        EXPECT_FALSE(world.input().backPressed());
    }
    send(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 480));
    send(fingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    frames(1);
    EXPECT_EQ(world.input().screenSize(), glm::vec2(800.0f, 480.0f));
    EXPECT_EQ(world.input().touches()[0].position, glm::vec2(400.0f, 240.0f));
}

}  // namespace
}  // namespace inputtest
