// An open dialog or full-screen ad holds the screen: taps, clicks and bound keys meant for what is
// under it go nowhere, on the menus and in the level alike, while its own buttons work.
#include <memory>

#include "LevelHud.h"
#include "UiFixture.h"
#include "platform/input/KeyBinding.h"
#include "platform/sdk/HouseAds.h"
#include "platform/ui/UiInput.h"

namespace uitest {
namespace {

// Taps the middle of `o` as laid out now, through the input queue as the mouse does.
void tapOn(World& world, const ObjectRef& o, glm::vec2 screen) {
    ASSERT_TRUE(o);
    UiRect r{glm::vec2(-1.0f), glm::vec2(0.0f)};
    for (const UiElement& e : layoutUi(world, screen)) {
        if (e.object == o) r = e.rect;
    }
    ASSERT_GT(r.size.x, 0.0f) << o->name() << " is not on screen";
    world.input().queueTouch({InputState::kMouseFinger, r.center(), Touch::Phase::Began});
    world.input().queueTouch({InputState::kMouseFinger, r.center(), Touch::Phase::Ended});
    world.step(1.0f / 60.0f);
    world.step(1.0f / 60.0f);
}

class MainMenuExitDialogTest : public testsupport::HeadlessGameTest {
protected:
    MainMenuExitDialogTest() {
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
        world.input().setScreenSize(kDesktop);
        EXPECT_TRUE(world.loadSceneNow("MainMenu3"));
        frames(10);
    }
    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

TEST_F(MainMenuExitDialogTest, MenuButtonsBehindTheExitDialogTakeNoTaps) {
    const ObjectRef dialog = world.findByPath("/Canvas/dialogexit");
    tapOn(world, world.findByPath("/Canvas/exitbt"), kDesktop);
    ASSERT_TRUE(dialog->activeInHierarchy());
    for (const char* behind : {"/Canvas/moreapps", "/Canvas/settings", "/Canvas/privacyButton"}) {
        tapOn(world, world.findByPath(behind), kDesktop);
        EXPECT_TRUE(dialog->activeInHierarchy()) << behind;
        EXPECT_EQ(world.activeSceneName(), "MainMenu3") << behind;
        EXPECT_FALSE(world.findByPath("/Canvas/scrollview")->activeInHierarchy()) << behind;
    }
    EXPECT_TRUE(links->opened().empty()) << "a tap under the dialog opened " << links->opened().front();

    // The dialog's own No closes it, and the menu takes taps again.
    tapOn(world, dialog->transform().find("ButtonNo"), kDesktop);
    ASSERT_FALSE(dialog->activeInHierarchy());
    tapOn(world, world.findByPath("/Canvas/moreapps"), kDesktop);
    EXPECT_EQ(links->opened().size(), 1u);
}

class InterstitialHoldsTheScreenTest : public UiTest {
protected:
    InterstitialHoldsTheScreenTest() {
        world.addSystem(ads);
        world.input().setScreenSize(kDesktop);
    }
    std::shared_ptr<HouseAds> ads = std::make_shared<HouseAds>();
};

TEST_F(InterstitialHoldsTheScreenTest, KeysBoundToButtonsUnderTheAdPressNothing) {
    const ObjectRef start = button("Start", canvas(), {540.0f, 300.0f}, {200.0f, 80.0f});
    start->addComponent<KeyBinding>()->keys = {"enter"};
    ads->showInterstitial(2);
    frame();
    world.input().tapKey(Key::Enter);
    frame();
    EXPECT_EQ(presses(start), 0) << "the key reached the button under the ad";

    tapOn(world, world.find("HouseAd Interstitial")->transform().find("Close"), kDesktop);
    ASSERT_FALSE(ads->interstitial());
    world.input().tapKey(Key::Enter);
    frame();
    EXPECT_EQ(presses(start), 1);
}

class PauseDialogHoldsTheScreenTest : public LevelHudTest {};

TEST_F(PauseDialogHoldsTheScreenTest, TheStickAndTheControlsTakeNothingWhilePaused) {
    world.input().setScreenSize(kDesktop);
    const ObjectRef paused = at("/Canvas/paused");
    tapOn(world, at("/Canvas/btn_Paused"), kDesktop);
    ASSERT_TRUE(paused->activeInHierarchy());

    // A finger down in the stick's area, under the dialog, and held there.
    const Ref<TouchJoystick> stick = TouchJoystick::find(world, "playerjoystick");
    ASSERT_TRUE(stick);
    constexpr int kFinger = 3;
    const glm::vec2 inStick{kDesktop.x * 0.2f, kDesktop.y * 0.8f};
    world.input().queueTouch({kFinger, inStick, Touch::Phase::Began});
    frames(1);
    world.input().queueTouch({kFinger, inStick + glm::vec2(0.0f, -80.0f), Touch::Phase::Moved});
    frames(2);
    EXPECT_FALSE(stick->held()) << "the stick follows a finger under the pause dialog";

    // Every point of the screen outside the dialog's panel presses nothing.
    const std::vector<UiElement> layout = layoutUi(world, kDesktop);
    for (float y = 4.0f; y < kDesktop.y; y += 24.0f) {
        for (float x = 4.0f; x < kDesktop.x; x += 24.0f) {
            const ObjectRef hit = hitTest(layout, {x, y}, kDesktop);
            EXPECT_TRUE(!hit || hit == paused || isAncestor(paused, hit)) << pathOf(hit) << " at " << x << ", " << y;
        }
    }

    // Resume is the dialog's own: it works, and the finger that went down under the dialog still
    // does not steer once play goes on.
    tapOn(world, paused->transform().find("ResumeButton"), kDesktop);
    ASSERT_FALSE(paused->activeInHierarchy());
    frames(2);
    EXPECT_FALSE(stick->held());
    world.input().queueTouch({kFinger, inStick, Touch::Phase::Ended});
    frames(1);
}

}  // namespace
}  // namespace uitest
