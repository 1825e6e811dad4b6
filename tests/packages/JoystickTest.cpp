// The touch joystick: its axes from touches, keys, a gamepad and code; what it does to the object
// it controls; and the event stream it publishes.

#include "PackagesFixture.h"
#include "platform/packages/JoystickEvents.h"
#include "platform/core/RecordingOverlay.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace packagestest {
namespace {

// Subscribes in onEnable and unsubscribes in onDisable, as the robot's walk handler does; writes
// "<kind> <joystick> <x> <y>" for every event.
class StickListener : public Component {
public:
    std::vector<std::string> heard;
    bool throwOnMove = false;

    void onEnable() {
        token_ = JoystickEvents::of(world()).subscribe(*this, [this](const JoystickEvent& e) {
            if (throwOnMove && e.kind == JoystickEvent::Kind::Move) throw MissingReference("no animator");
            heard.push_back(std::string(e.kind == JoystickEvent::Kind::Move ? "move " : "end ") + e.joystickName + " " +
                            std::to_string(static_cast<int>(e.horizontal() * 100.0f)) + " " +
                            std::to_string(static_cast<int>(e.vertical() * 100.0f)));
        });
    }
    void onDisable() { JoystickEvents::of(world()).unsubscribe(token_); }
    static void describe(TypeBuilder<StickListener>& t) { t.name("StickListener"); }

private:
    JoystickEvents::Token token_ = 0;
};

class JoystickTest : public PackagesTest {
protected:
    JoystickTest() {
        registry.add<StickListener>();
        robot = object("robot");
        ObjectRef pad = object("joystick");
        stick = pad->addComponent<TouchJoystick>();
        stick->joystickName = "playerjoystick";
        stick->controlled = robot;
        stick->verticalSpeed = 5.0f;
        stick->turnSpeed = 90.0f;
        world.input().setScreenSize({1280.0f, 720.0f});  // the layout's own size: the radius in pixels
        listener = object("listener")->addComponent<StickListener>();
    }
    void touch(int id, glm::vec2 at, Touch::Phase phase) { world.input().queueTouch(Touch{id, at, phase}); }

    ObjectRef robot;
    Ref<TouchJoystick> stick;
    Ref<StickListener> listener;
};

TEST_F(JoystickTest, ADragInItsAreaDeflectsTheStickAndReleasingEndsTheStroke) {
    touch(0, {200.0f, 600.0f}, Touch::Phase::Began);  // lower left quarter: the stick's area
    frames(1);
    EXPECT_EQ(stick->axes(), glm::vec2(0.0f));
    EXPECT_TRUE(stick->held());
    touch(0, {250.0f, 550.0f}, Touch::Phase::Moved);  // 50 px right and 50 px up, radius 100
    frames(1);
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(stick->vertical(), 0.5f, 1e-5f);
    frames(1);  // a finger held still stays where it was
    EXPECT_NEAR(stick->vertical(), 0.5f, 1e-5f);
    touch(0, {200.0f, 300.0f}, Touch::Phase::Moved);  // far beyond the radius: full deflection
    frames(1);
    EXPECT_NEAR(stick->vertical(), 1.0f, 1e-5f);
    touch(0, {200.0f, 300.0f}, Touch::Phase::Ended);
    frames(1);
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->axes(), glm::vec2(0.0f));
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"move playerjoystick 0 0", "move playerjoystick 50 50", "move playerjoystick 50 50",
                                        "move playerjoystick 0 100", "end playerjoystick 0 0"}));
}

// Touches come in window units, the overlay draws in pixels: on a screen of twice the density (a
// phone's browser) the ring must still sit under the finger, at the size the finger drags it.
TEST_F(JoystickTest, AHeldStickIsDrawnUnderTheFingerWhateverThePixelDensity) {
    stick->background = Sprite{"joystick_base"};
    stick->knob = Sprite{"joystick_knob"};
    touch(0, {200.0f, 600.0f}, Touch::Phase::Began);
    frames(1);
    touch(0, {230.0f, 600.0f}, Touch::Phase::Moved);  // a little to the right
    frames(1);
    std::vector<RecordingOverlay::Draw> ringAndKnob[2];
    for (const int density : {1, 2}) {
        RecordingOverlay overlay(glm::vec2(1000.0f, 800.0f) * static_cast<float>(density));
        stick->onOverlay(overlay);
        ASSERT_EQ(overlay.draws().size(), 2u);
        ringAndKnob[density - 1] = overlay.draws();
    }
    // Twice the pixels: the ring in the same place on the screen, twice as large, and the knob
    // twice as far out, to the right.
    const auto centre = [](const RecordingOverlay::Draw& d) { return d.topLeft + d.size * 0.5f; };
    EXPECT_NEAR(centre(ringAndKnob[1][0]).x, 2.0f * centre(ringAndKnob[0][0]).x, 1e-2f);
    EXPECT_NEAR(centre(ringAndKnob[1][0]).y, 2.0f * centre(ringAndKnob[0][0]).y, 1e-2f);
    EXPECT_NEAR(ringAndKnob[1][0].size.x, 2.0f * ringAndKnob[0][0].size.x, 1e-2f);
    const glm::vec2 out1 = centre(ringAndKnob[0][1]) - centre(ringAndKnob[0][0]);
    const glm::vec2 out2 = centre(ringAndKnob[1][1]) - centre(ringAndKnob[1][0]);
    EXPECT_GT(out1.x, 0.0f);
    EXPECT_NEAR(out2.x, 2.0f * out1.x, 1e-2f);
    EXPECT_NEAR(out2.y, 0.0f, 1e-2f);
}

TEST_F(JoystickTest, ATouchOutsideItsAreaOrByAnotherFingerIsNotItsOwn) {
    touch(3, {800.0f, 600.0f}, Touch::Phase::Began);  // right half: the fire buttons' side
    frames(1);
    EXPECT_FALSE(stick->held());
    touch(1, {100.0f, 700.0f}, Touch::Phase::Began);
    touch(3, {900.0f, 100.0f}, Touch::Phase::Moved);
    frames(1);
    touch(3, {900.0f, 100.0f}, Touch::Phase::Ended);  // the other finger lets go; the stick stays held
    touch(1, {100.0f, 650.0f}, Touch::Phase::Moved);
    frames(1);
    EXPECT_TRUE(stick->held());
    EXPECT_NEAR(stick->vertical(), 0.5f, 1e-5f);
}

// A button that stands in the stick's area (a layout the settings allow) takes its finger, over
// the button's whole touch area: the stick does not steer as well.
TEST_F(JoystickTest, AFingerOnAButtonInItsAreaPressesTheButtonAndDoesNotSteer) {
    ObjectRef canvas = object("Canvas");
    canvas->addComponent<RectTransform>()->fillParent();
    canvas->addComponent<Canvas>();
    ObjectRef button = world.createObject("Button", canvas);
    RectTransform& r = *button->addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
    r.anchoredPosition = {100.0f, 500.0f};
    r.sizeDelta = {30.0f, 30.0f};  // drawn small: the touch area is still a finger's size
    button->addComponent<Image>();
    Button& b = *button->addComponent<Button>();
    touch(0, {110.0f, 495.0f}, Touch::Phase::Began);  // above the drawing, inside its touch area
    frames(1);
    EXPECT_EQ(b.pressCount(), 1);
    EXPECT_FALSE(stick->held());
    touch(0, {110.0f, 495.0f}, Touch::Phase::Ended);
    touch(1, {300.0f, 600.0f}, Touch::Phase::Began);  // beside it: the stick's own
    frames(1);
    EXPECT_TRUE(stick->held());
}

// The stick is sized with the widgets, not in window pixels: half the screen, half the drag; and
// the player's stick size on top.
TEST_F(JoystickTest, ItsRadiusFollowsTheScreenAndThePlayersSize) {
    EXPECT_FLOAT_EQ(stick->pixelRadius({1280.0f, 720.0f}), 100.0f);
    EXPECT_FLOAT_EQ(stick->pixelRadius({640.0f, 360.0f}), 50.0f);
    stick->sizeScale = 1.5f;
    EXPECT_FLOAT_EQ(stick->pixelRadius({640.0f, 360.0f}), 75.0f);
    world.input().setScreenSize({640.0f, 360.0f});
    touch(0, {100.0f, 300.0f}, Touch::Phase::Began);
    frames(1);
    touch(0, {137.5f, 300.0f}, Touch::Phase::Moved);  // half of 75 px
    frames(1);
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-5f);
}

TEST_F(JoystickTest, KeysAndTheGamepadDriveTheStickWhenNoFingerDoes) {
    world.input().queueKeyDown(Key::W);
    world.input().queueKeyDown(Key::Left);
    frames(1);
    EXPECT_EQ(stick->axes(), glm::vec2(-1.0f, 1.0f));
    world.input().queueKeyUp(Key::W);
    world.input().queueKeyUp(Key::Left);
    world.input().setSticks({0.1f, 0.05f}, {});  // inside the dead zone
    frames(1);
    EXPECT_FALSE(stick->held());
    world.input().setSticks({0.0f, -1.0f}, {});
    frames(1);
    EXPECT_NEAR(stick->vertical(), -1.0f, 1e-5f);
    world.input().setSticks({0.0f, 0.575f}, {});  // half-way between the dead zone and the rim
    frames(1);
    EXPECT_NEAR(stick->vertical(), 0.5f, 1e-3f);
}

TEST_F(JoystickTest, TheVerticalAxisMovesForwardOrUpAndTheHorizontalAxisTurns) {
    robot->transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +x
    stick->setAxes({0.0f, 1.0f});
    frames(50);  // 1 s at 5 units per second
    EXPECT_NEAR(robot->transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(robot->transform().position().y, 0.0f, 1e-4f);

    stick->setVerticalWorldUp();
    stick->setVerticalSpeed(20.0f);
    stick->setAxes({0.0f, -0.5f});
    frames(50);
    EXPECT_NEAR(robot->transform().position().y, -10.0f, 1e-3f);
    EXPECT_NEAR(robot->transform().position().x, 5.0f, 1e-3f);

    stick->setAxes({1.0f, 0.0f});
    frames(50);  // 90 degrees per second
    EXPECT_NEAR(robot->transform().eulerAngles().y, 180.0f, 1e-2f);
    stick->release();
    frames(5);
    EXPECT_NEAR(robot->transform().eulerAngles().y, 180.0f, 1e-2f);
    EXPECT_FALSE(stick->held());
}

TEST_F(JoystickTest, SubscribersHearOnlyWhileSubscribedAndAFailingOneDoesNotStopTheOthers) {
    Ref<StickListener> second = object("second")->addComponent<StickListener>();
    second->throwOnMove = true;
    stick->setAxes({0.3f, 0.0f});
    frames(1);
    EXPECT_EQ(listener->heard, std::vector<std::string>{"move playerjoystick 30 0"});
    EXPECT_EQ(world.log().lines().size(), 1u);  // the failing handler is one log line

    listener->object().setActive(false);  // unsubscribes
    frames(1);
    listener->object().setActive(true);  // subscribes again
    stick->release();
    frames(1);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"move playerjoystick 30 0", "end playerjoystick 0 0"}));

    // A subscriber destroyed without unsubscribing is dropped.
    const std::size_t before = JoystickEvents::of(world).subscriberCount();
    world.destroy(second->objectRef());
    stick->setAxes({0.0f, 0.2f});
    frames(2);
    EXPECT_EQ(JoystickEvents::of(world).subscriberCount(), before - 1);
}

TEST_F(JoystickTest, HidingAHeldStickLetsItGo) {
    stick->setAxes({0.0f, 1.0f});
    frames(1);
    stick->object().setActive(false);
    EXPECT_EQ(listener->heard.back(), "end playerjoystick 0 0");
    EXPECT_EQ(stick->axes(), glm::vec2(0.0f));
    const glm::vec3 at = robot->transform().position();
    frames(5);
    EXPECT_EQ(robot->transform().position(), at);
}

TEST_F(JoystickTest, JoysticksAreFoundByNameAndReadByTheirFields) {
    object("other")->addComponent<TouchJoystick>()->joystickName = "camerastick";
    EXPECT_EQ(TouchJoystick::find(world, "playerjoystick"), stick);
    EXPECT_FALSE(TouchJoystick::find(world, "nothing"));
    stick->setAxes({0.25f, -0.75f});
    const FieldInfo* vertical = stick->type().findField("vertical");
    ASSERT_NE(vertical, nullptr);
    const FieldValue value = vertical->get(*stick);
    EXPECT_EQ(*value.as<float>(), -0.75f);
    EXPECT_TRUE(world.callMethod(*stick, "setHorizontal", 2.0f));
    EXPECT_EQ(stick->horizontal(), 1.0f);  // clamped
}

}  // namespace
}  // namespace packagestest
