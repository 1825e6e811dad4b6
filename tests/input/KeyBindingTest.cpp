// Keys and gamepad buttons press on-screen buttons through the buttons' own rules.
#include "InputFixture.h"

#include "platform/input/KeyBinding.h"
#include "platform/ui/Button.h"

namespace inputtest {
namespace {

// Counts the calls the buttons' bindings make.
class Counter : public Component {
public:
    // Downs and ups are counted apart, so a hold button that repeats its down call or misses its
    // up call shows in the numbers.
    int clicks = 0, downs = 0, ups = 0;
    void click() { ++clicks; }
    void down() { ++downs; }
    void up() { ++ups; }
    static void describe(TypeBuilder<Counter>& t) {
        // These strings are what the bindings made by call() use to find the methods, so both
        // places must agree.
        t.name("Counter").method("click", &Counter::click).method("down", &Counter::down).method("up", &Counter::up);
    }
};

class KeyBindingTest : public InputTest {
protected:
    KeyBindingTest() {
        // The type is registered before any binding refers to it by name.
        registry.add<Counter>();
        counter = object("counter")->addComponent<Counter>();
    }

    // The counter's own object receives the call, so counter must be set before this is used.
    MethodBinding call(const char* method) const { return {counter->object().ref(), "Counter", method, {}}; }

    // A button that clicks the counter, pressed by `keys` and `pads`.
    Ref<KeyBinding> button(const std::string& name, std::vector<std::string> keys, std::vector<std::string> pads = {},
                           ObjectRef parent = {}) {
        ObjectRef o = world.createObject(name, parent);
        o->addComponent<Button>()->onClick = {call("click")};
        Ref<KeyBinding> k = o->addComponent<KeyBinding>();
        // The names are filled in after the component is added, so the tests set up their buttons
        // first and then run a frame before sending input.
        k->keys = std::move(keys);
        k->gamepadButtons = std::move(pads);
        return k;
    }
    Ref<KeyBinding> holdButton(const std::string& name, std::vector<std::string> keys, std::vector<std::string> pads = {}) {
        ObjectRef o = world.createObject(name);
        Ref<HoldButton> h = o->addComponent<HoldButton>();
        h->onDown = {call("down")};
        h->onUp = {call("up")};
        Ref<KeyBinding> k = o->addComponent<KeyBinding>();
        k->keys = std::move(keys);
        k->gamepadButtons = std::move(pads);
        return k;
    }

    Ref<Counter> counter;
};

TEST_F(KeyBindingTest, AKeyOrPadButtonPressesItsButtonOnlyWhileAPlayerCouldPressIt) {
    const struct {
        const char* what;
        // Each function receives the button's object and breaks one condition for pressing it; the
        // panel case reaches the parent through the transform.
        void (*spoil)(SceneObject& button);
        int clicks;
    } cases[] = {
        {"an active, interactable button", [](SceneObject&) {}, 2},
        {"an inactive button", [](SceneObject& b) { b.setActive(false); }, 0},
        {"a button under an inactive panel", [](SceneObject& b) { b.transform().parent()->setActive(false); }, 0},
        {"a non-interactable button", [](SceneObject& b) { b.getComponent<Button>()->interactable = false; }, 0},
        {"a disabled button", [](SceneObject& b) { b.getComponent<Button>()->setEnabled(false); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        counter->clicks = 0;
        ObjectRef panel = world.createObject("panel");
        Ref<KeyBinding> k = button("FlyButton", {"f"}, {"y"}, panel);
        // The binding gets one frame in working order before the condition is broken.
        frames(1);
        c.spoil(k->object());
        // The key and the pad button are sent in separate frames, so a working button counts one
        // click for each, 2 in all.
        tap(SDL_SCANCODE_F);
        frames(1);
        send(padButtonEvent(0, SDL_CONTROLLER_BUTTON_Y, true));
        send(padButtonEvent(0, SDL_CONTROLLER_BUTTON_Y, false));
        frames(1);
        frames(1);  // a held-over key does not press again
        EXPECT_EQ(counter->clicks, c.clicks);
        // Without this the first case's button would stay active and answer F and Y in the later
        // cases, adding clicks where 0 is expected.
        world.destroyNow(panel);
    }
}

TEST_F(KeyBindingTest, AHeldKeyHoldsAHoldButtonUntilTheLastOfItsKeysIsReleased) {
    Ref<KeyBinding> fire = holdButton("FireButton", {"space"}, {"a"});
    frames(1);
    sendKey(SDL_SCANCODE_SPACE, true);
    frames(3);
    EXPECT_TRUE(fire->getComponent<HoldButton>()->held());
    EXPECT_EQ(counter->downs, 1);
    send(padButtonEvent(0, SDL_CONTROLLER_BUTTON_A, true));
    sendKey(SDL_SCANCODE_SPACE, false);
    frames(1);
    EXPECT_TRUE(fire->getComponent<HoldButton>()->held());  // the pad still holds it
    send(padButtonEvent(0, SDL_CONTROLLER_BUTTON_A, false));
    frames(1);
    EXPECT_FALSE(fire->getComponent<HoldButton>()->held());
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->ups, 1);

    // Hidden while held (its controls hidden for a take-off): the button lets go, and is held again
    // as soon as it is back, the key still down.
    sendKey(SDL_SCANCODE_SPACE, true);
    frames(1);
    fire->object().setActive(false);
    frames(1);
    EXPECT_FALSE(fire->getComponent<HoldButton>()->held());
    EXPECT_EQ(counter->ups, 2);
    fire->object().setActive(true);
    frames(1);
    EXPECT_TRUE(fire->getComponent<HoldButton>()->held());
    EXPECT_EQ(counter->downs, 3);
    // Let go while it was hidden: it comes back unpressed.
    fire->object().setActive(false);
    frames(1);
    sendKey(SDL_SCANCODE_SPACE, false);
    frames(1);
    fire->object().setActive(true);
    frames(2);
    EXPECT_FALSE(fire->getComponent<HoldButton>()->held());
    EXPECT_EQ(counter->ups, 3);
    // A non-interactable hold button ignores the key.
    fire->getComponent<HoldButton>()->interactable = false;
    frames(1);
    sendKey(SDL_SCANCODE_SPACE, true);
    frames(1);
    EXPECT_EQ(counter->downs, 3);
}

// Pressing Fly hides it and shows Land; both answer to F, and one press must not do both.
class ShowOther : public Component {
public:
    ObjectRef other;
    // The other button becomes active while the press is still being handled, which is how one key
    // press could reach both.
    void swap() {
        other->setActive(true);
        object().setActive(false);
    }
    static void describe(TypeBuilder<ShowOther>& t) {
        t.name("ShowOther").field("other", &ShowOther::other).method("swap", &ShowOther::swap);
    }
};

TEST_F(KeyBindingTest, APressThatShowsAnotherButtonOnTheSameKeyDoesNotPressItInTheSameFrame) {
    registry.add<ShowOther>();
    Ref<KeyBinding> fly = button("FlyButton", {"f"});
    Ref<KeyBinding> land = button("LandButton", {"f"});
    // Linking the pair in both directions lets the test go from Fly to Land and back again.
    for (auto [from, to] : {std::pair{fly, land}, std::pair{land, fly}}) {
        Ref<ShowOther> s = from->object().addComponent<ShowOther>();
        s->other = to->object().ref();
        // The swap is added after the click call that button() already set, so each press both
        // counts and swaps.
        from->getComponent<Button>()->onClick.push_back({from->object().ref(), "ShowOther", "swap", {}});
    }
    land->object().setActive(false);
    frames(1);
    tap(SDL_SCANCODE_F);
    frames(1);
    EXPECT_FALSE(fly->object().activeSelf());
    EXPECT_TRUE(land->object().activeSelf());
    // Had the same press gone on to Land, the count would be 2 and Fly would be showing again.
    EXPECT_EQ(counter->clicks, 1);
    tap(SDL_SCANCODE_F);
    frames(1);
    EXPECT_TRUE(fly->object().activeSelf());
    EXPECT_EQ(counter->clicks, 2);
}

// Controls that start hidden (the car's, until the car arrives) still tell which keys they answer
// to, and take their keys from the moment they are first shown.
TEST_F(KeyBindingTest, AButtonThatHasNeverBeenShownStillBindsItsKeysAndTakesThemOnceShown) {
    ObjectRef panel = world.createObject("CarControls");
    panel->setActive(false);
    Ref<KeyBinding> k = button("Accelerate", {"w", "up"}, {"righttrigger"}, panel);
    frames(1);
    EXPECT_TRUE(k->binds(Key::W));
    EXPECT_TRUE(k->binds(Key::Up));
    EXPECT_TRUE(k->binds(GamepadButton::RightTrigger));
    EXPECT_FALSE(k->binds(Key::S));
    tap(SDL_SCANCODE_W);
    frames(1);
    EXPECT_EQ(counter->clicks, 0);
    panel->setActive(true);
    tap(SDL_SCANCODE_W);
    frames(1);
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(KeyBindingTest, AnUnknownKeyNameIsOneErrorLineAndTheOtherKeysStillWork) {
    button("FireButton", {"spacebar", "space"}, {"turbo"});
    frames(1);
    // The second frame would add lines if the names were reported every frame instead of once.
    frames(1);
    // This stops the test on a wrong count, because the next lines index both entries. The key's
    // error comes before the pad button's.
    ASSERT_EQ(world.log().errors().size(), 2u);
    EXPECT_NE(world.log().errors()[0].find("unknown key \"spacebar\""), std::string::npos);
    EXPECT_NE(world.log().errors()[1].find("unknown gamepad button \"turbo\""), std::string::npos);
    tap(SDL_SCANCODE_SPACE);
    frames(1);
    EXPECT_EQ(counter->clicks, 1);
}

}  // namespace
}  // namespace inputtest
