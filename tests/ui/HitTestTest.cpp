#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/UiInput.h"

namespace uitest {
namespace {

// Two buttons side by side, a third partly covering the second, at 1280x720 (scale 1).
class Buttons : public UiWorld {
public:
    Buttons() {
        root = canvas();
        left = button("left", root, {100, 600}, {100, 80});
        under = button("under", root, {300, 600}, {100, 80});
        over = button("over", root, {350, 600}, {100, 80});  // drawn later: on top of `under`'s right half
    }
    ObjectRef root, left, under, over;
};

class HitTest : public ::testing::Test, public Buttons {};

TEST_F(HitTest, APressRunsTheTopmostPressableButtonUnderTheFinger) {
    struct Case {
        const char* what;
        glm::vec2 at;
        std::function<void(Buttons&)> arrange;
        int left, under, over;
    };
    const Case cases[] = {
        {"inside", {150, 640}, nullptr, 1, 0, 0},
        {"on the top left edge", {100, 600}, nullptr, 1, 0, 0},
        {"just past the right edge", {200, 640}, nullptr, 0, 0, 0},
        {"outside every button", {20, 20}, nullptr, 0, 0, 0},
        {"where two overlap, the later one", {375, 640}, nullptr, 0, 0, 1},
        {"the uncovered part of the lower one", {320, 640}, nullptr, 0, 1, 0},
        {"inactive object", {150, 640}, [](Buttons& t) { t.left->setActive(false); }, 0, 0, 0},
        {"inactive parent", {150, 640}, [](Buttons& t) { t.root->setActive(false); }, 0, 0, 0},
        {"disabled button component", {150, 640}, [](Buttons& t) { t.left->getComponent<Button>()->setEnabled(false); }, 0, 0, 0},
        {"not interactable", {150, 640}, [](Buttons& t) { t.left->getComponent<Button>()->interactable = false; }, 0, 0, 0},
        {"a non-interactable button on top swallows the press",
         {375, 640},
         [](Buttons& t) { t.over->getComponent<Button>()->interactable = false; },
         0,
         0,
         0},
        {"an inactive button on top lets it through", {375, 640}, [](Buttons& t) { t.over->setActive(false); }, 0, 1, 0},
        {"a panel on top blocks",
         {150, 640},
         [](Buttons& t) {
             t.box("panel", t.root, {0, 0}, {1280, 720})->addComponent<Image>();
         },
         0,
         0,
         0},
        {"a panel that takes no touches does not",
         {150, 640},
         [](Buttons& t) {
             t.box("panel", t.root, {0, 0}, {1280, 720})->addComponent<Image>()->raycastTarget = false;
         },
         1,
         0,
         0},
        {"a label over the button passes the press down",
         {150, 640},
         [](Buttons& t) {
             t.box("label", t.root, {100, 600}, {100, 80})->addComponent<Text>();
         },
         1,
         0,
         0},
        {"the button's own icon child passes the press to it",
         {150, 640},
         [](Buttons& t) {
             t.box("icon", t.left, {10, 10}, {50, 50})->addComponent<Image>();
         },
         1,
         0,
         0},
    };
    for (const Case& c : cases) {
        Buttons t;
        t.frame();
        if (c.arrange) c.arrange(t);
        t.tap(c.at);
        EXPECT_EQ(t.presses(t.left), c.left) << c.what;
        EXPECT_EQ(t.presses(t.under), c.under) << c.what;
        EXPECT_EQ(t.presses(t.over), c.over) << c.what;
    }
}

TEST_F(HitTest, PressesAtTheSmallerWindowLandOnTheScaledRects) {
    world.input().setScreenSize({800, 480});
    // `left` spans x 100..200, y 600..680 in reference pixels; scaled by 0.6455 that is about
    // x 64.5..129 and y 387..439 (the bottom left corner keeps its place only in reference units).
    tap({70, 400});
    EXPECT_EQ(presses(left), 1);
    tap({150, 640});  // where it was at 1280x720: now outside the screen's layout of it
    EXPECT_EQ(presses(left), 1);
}

TEST_F(HitTest, PressListenersAndBindingsRunInTheInputPhaseBeforeFrameHandlers) {
    int heard = 0;
    left->getComponent<Button>()->addListener([&] { ++heard; });
    touch(0, {150, 640}, Touch::Phase::Began);
    EXPECT_EQ(heard, 0);  // nothing before the frame
    frame();
    EXPECT_EQ(heard, 1);
    touch(0, {150, 640}, Touch::Phase::Moved);
    touch(0, {150, 640}, Touch::Phase::Ended);
    frame();
    EXPECT_EQ(heard, 1);  // moving and lifting do not press again
}

// A hold button such as fire: held from the finger going down until that finger lifts, wherever
// it wanders; a second finger elsewhere (the joystick's) does not let it go.
TEST_F(HitTest, HoldButtonsHoldUntilTheirFingerLifts) {
    const ObjectRef fire = box("fire", root, {1100, 500}, {120, 120});
    HoldButton& hold = *fire->addComponent<HoldButton>();
    frame();

    touch(3, {1150, 550}, Touch::Phase::Began);
    touch(4, {200, 500}, Touch::Phase::Began);
    frame();
    EXPECT_TRUE(hold.held());
    touch(3, {900, 300}, Touch::Phase::Moved);  // slides off the button
    touch(4, {220, 480}, Touch::Phase::Ended);
    frame();
    EXPECT_TRUE(hold.held());
    touch(3, {900, 300}, Touch::Phase::Ended);
    frame();
    EXPECT_FALSE(hold.held());

    // A quick tap between two frames holds for one frame, so the game sees it held, then lets go,
    // calling both bindings.
    Counter& counter = *fire->addComponent<Counter>();
    hold.onDown = {{fire, "Counter", "down", {}}};
    hold.onUp = {{fire, "Counter", "up", {}}};
    touch(5, {1150, 550}, Touch::Phase::Began);
    touch(5, {1150, 550}, Touch::Phase::Ended);
    frame();
    EXPECT_TRUE(hold.held());
    EXPECT_EQ(counter.downs, 1);
    frame();
    EXPECT_FALSE(hold.held());
    EXPECT_EQ(counter.ups, 1);
    EXPECT_EQ(world.findSystem<UiInput>()->capturedFingers(), 0u);

    // Not interactable: never held.
    hold.interactable = false;
    touch(6, {1150, 550}, Touch::Phase::Began);
    frame();
    EXPECT_FALSE(hold.held());
    touch(6, {1150, 550}, Touch::Phase::Ended);
    frame();

    // A button hidden under the finger is let go, and the finger's later lift is harmless.
    hold.interactable = true;
    touch(7, {1150, 550}, Touch::Phase::Began);
    frame();
    ASSERT_TRUE(hold.held());
    fire->setActive(false);
    EXPECT_FALSE(hold.held());
    touch(7, {1150, 550}, Touch::Phase::Ended);
    frame();
    EXPECT_FALSE(hold.held());
}

TEST_F(HitTest, SlidersFollowTheirFingerInsideTheirRange) {
    const ObjectRef o = box("volume", root, {200, 100}, {400, 40});
    Slider& slider = *o->addComponent<Slider>();
    slider.maxValue = 10;
    frame();
    touch(1, {300, 120}, Touch::Phase::Began);
    frame();
    EXPECT_FLOAT_EQ(slider.value, 2.5f);
    touch(1, {900, 400}, Touch::Phase::Moved);  // dragged past the end, and off the slider
    frame();
    EXPECT_FLOAT_EQ(slider.value, 10.0f);
    touch(1, {0, 400}, Touch::Phase::Ended);
    frame();
    touch(2, {400, 400}, Touch::Phase::Moved);  // another finger that did not start on it
    frame();
    EXPECT_FLOAT_EQ(slider.value, 10.0f);

    slider.interactable = false;  // a loading bar
    tap({300, 120});
    EXPECT_FLOAT_EQ(slider.value, 10.0f);
}

// A control drawn smaller than a fingertip still takes touches over 48x48 pixels around it, kept on
// the screen when it sits in a corner (an ad's close X); the grown area never reaches past a
// panel drawn over it.
TEST_F(HitTest, ASmallControlTakesAFingertipsAreaKeptOnTheScreen) {
    const ObjectRef corner = button("corner", root, {1260, 0}, {20, 20});  // the top right corner
    frame();
    const UiElement* e = element(layoutUi(world, {1280, 720}), corner);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(touchArea(*e, {1280, 720}), (UiRect{{1232, 0}, {48, 48}}));
    tap({1240, 40});  // 20 px left of the drawing and 20 px under it
    EXPECT_EQ(presses(corner), 1);
    tap({1220, 40});  // past the area
    EXPECT_EQ(presses(corner), 1);
    tap({150, 590});  // 10 px above `left`, which is taller than a fingertip already
    EXPECT_EQ(presses(left), 0);
    box("panel", root, {1200, 30}, {80, 100})->addComponent<Image>();
    tap({1240, 40});
    EXPECT_EQ(presses(corner), 1);
}

// A slider in a row: the bar sets the value under the finger; the knob standing out past the bar's
// end, or anywhere else on the row, drags it from the value it has by as far as the finger moves.
TEST_F(HitTest, ASliderTakesItsRowAndItsKnobAndDragsFromThere) {
    const ObjectRef row = box("row", root, {100, 100}, {800, 60});
    row->addComponent<Image>();
    const ObjectRef o = box("bar", row, {300, 20}, {400, 20});
    Slider& slider = *o->addComponent<Slider>();
    slider.maxValue = 100;
    slider.value = 100;
    slider.row = row;
    frame();
    touch(1, {808, 130}, Touch::Phase::Began);  // on the knob's right half, past the bar's end
    frame();
    EXPECT_FLOAT_EQ(slider.value, 100.0f) << "touching the knob moves nothing";
    touch(1, {708, 130}, Touch::Phase::Moved);
    frame();
    EXPECT_FLOAT_EQ(slider.value, 75.0f);
    touch(1, {708, 130}, Touch::Phase::Ended);
    touch(2, {150, 110}, Touch::Phase::Began);  // on the row's label side
    frame();
    EXPECT_FLOAT_EQ(slider.value, 75.0f);
    touch(2, {90, 110}, Touch::Phase::Moved);  // off the row: the drag goes on
    frame();
    EXPECT_FLOAT_EQ(slider.value, 60.0f);
    touch(2, {90, 110}, Touch::Phase::Ended);
    tap({600, 130});  // on the bar: the value under the finger
    EXPECT_FLOAT_EQ(slider.value, 50.0f);
}

// Screens hear of a new value without polling: once per change, whether a finger or code made it.
TEST_F(HitTest, ASliderTellsOfEachChangeOfItsValue) {
    const ObjectRef o = box("volume", root, {200, 100}, {400, 40});
    Slider& slider = *o->addComponent<Slider>();
    slider.maxValue = 100;
    slider.wholeNumbers = true;
    std::vector<float> heard;
    slider.addListener([&](float v) { heard.push_back(v); });
    touch(1, {300, 120}, Touch::Phase::Began);
    frame();
    touch(1, {300, 125}, Touch::Phase::Moved);  // the same value: nothing to tell
    frame();
    touch(1, {300, 125}, Touch::Phase::Ended);
    frame();
    slider.setValue(250.0f);  // clamped to 100
    slider.setValueQuietly(40.0f);
    EXPECT_EQ(heard, (std::vector<float>{25.0f, 100.0f}));
}

}  // namespace
}  // namespace uitest
