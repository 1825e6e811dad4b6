#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/input/KeyBinding.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/FocusScope.h"

namespace uitest {
namespace {

// A menu of four buttons in a 2x2 grid (a b / c d) with a scope on its canvas, at 1280x720.
class Focus : public ::testing::Test, public UiWorld {
public:
    Focus() {
        root = canvas();
        menu = box("menu", root, {0, 0}, {1280, 720});
        scope = menu->addComponent<FocusScope>();
        a = button("a", menu, {100, 100}, {200, 60});
        b = button("b", menu, {500, 100}, {200, 60});
        c = button("c", menu, {100, 300}, {200, 60});
        d = button("d", menu, {500, 300}, {200, 60});
        frame();
    }
    ObjectRef focused() { return FocusNavigator::find(world)->focused(); }
    void key(Key k) {
        world.input().tapKey(k);
        frame();
    }
    void pad(GamepadButton g) {
        world.input().queueButtonDown(g);
        world.input().queueButtonUp(g);
        frame();
    }
    // A dialog over the menu, with its own scope.
    ObjectRef dialog(bool withBack) {
        ObjectRef o = box("dialog", root, {300, 400}, {600, 200});
        FocusScope& s = *o->addComponent<FocusScope>();
        yes = button("yes", o, {20, 20}, {200, 60});
        no = button("no", o, {300, 20}, {200, 60});
        s.first = no;
        if (withBack) s.back = no;
        frame();
        return o;
    }
    Ref<FocusScope> scope;
    ObjectRef root, menu, a, b, c, d, yes, no;
};

TEST_F(Focus, ArrowsPadAndStickMoveToTheNearestControlThatWayAndTabGoesInOrder) {
    EXPECT_EQ(focused(), a);  // the first in order, with no `first` named
    key(Key::Right);
    EXPECT_EQ(focused(), b);
    key(Key::Right);
    EXPECT_EQ(focused(), b) << "nothing further right: the focus stays";
    pad(GamepadButton::DpadDown);
    EXPECT_EQ(focused(), d);
    pad(GamepadButton::StickLeft);
    EXPECT_EQ(focused(), c);
    key(Key::Up);
    EXPECT_EQ(focused(), a);
    key(Key::Tab);
    EXPECT_EQ(focused(), b);
    world.input().queueKeyDown(Key::LeftShift);
    key(Key::Tab);
    EXPECT_EQ(focused(), a);
    key(Key::Tab);
    EXPECT_EQ(focused(), d) << "Shift+Tab wraps to the last";
    world.input().queueKeyUp(Key::LeftShift);
    key(Key::Tab);
    EXPECT_EQ(focused(), a) << "Tab wraps to the first";
}

TEST_F(Focus, EnterSpaceAndAPressTheFocusedButtonOnce) {
    key(Key::Enter);
    key(Key::Space);
    pad(GamepadButton::A);
    EXPECT_EQ(presses(a), 3);
    scope->spacePresses = false;  // where Space is a play key
    key(Key::Space);
    EXPECT_EQ(presses(a), 3);
    // A key that a binding used for its own button this frame presses nothing else.
    c->addComponent<KeyBinding>()->keys = {"enter"};
    frame();
    key(Key::Enter);
    EXPECT_EQ(presses(c), 1);
    EXPECT_EQ(presses(a), 3);
}

TEST_F(Focus, ADialogTakesTheFocusAndGivesItBack) {
    key(Key::Down);
    EXPECT_EQ(focused(), c);
    ObjectRef dlg = dialog(false);
    EXPECT_EQ(focused(), no);
    key(Key::Left);
    EXPECT_EQ(focused(), yes);
    key(Key::Up);
    EXPECT_EQ(focused(), yes) << "the menu under the dialog is out of reach";
    // Without a back button of its own, the back key is left to the screen.
    key(Key::Escape);
    EXPECT_EQ(presses(no) + presses(yes), 0);
    dlg->setActive(false);
    frame();
    EXPECT_EQ(focused(), c) << "the menu gets back the focus it had";
    // A focus made non-interactable (or hidden) goes back to the scope's first control.
    scope->first = b;
    c->getComponent<Button>()->interactable = false;
    frame();
    EXPECT_EQ(focused(), b);
    b->setActive(false);
    frame();
    EXPECT_EQ(focused(), a) << "no first to go to: the first in order";
}

TEST_F(Focus, BackAndBPressTheScopesBackButtonAndTakeTheKeyFromTheScreen) {
    dialog(true);
    key(Key::Escape);
    EXPECT_EQ(presses(no), 1);
    world.input().queueButtonDown(GamepadButton::B);
    world.input().queueButtonUp(GamepadButton::B);
    world.step(0.02f);
    EXPECT_EQ(presses(no), 2);
    EXPECT_FALSE(world.input().backPressed()) << "the screen under it must not go back too";
}

TEST_F(Focus, ATouchHidesTheRingUntilTheNextKey) {
    FocusNavigator& nav = *FocusNavigator::find(world);
    const auto elements = [&] { return layoutUi(world, world.input().screenSize()); };
    ASSERT_TRUE(nav.ringAround(elements()));
    EXPECT_EQ(nav.ringAround(elements())->object, a);
    tap({10, 10});
    EXPECT_FALSE(nav.ringAround(elements()));
    EXPECT_EQ(focused(), a) << "the focus stays where it was";
    key(Key::Down);
    ASSERT_TRUE(nav.ringAround(elements()));
    EXPECT_EQ(nav.ringAround(elements())->object, c);
}

}  // namespace
}  // namespace uitest
