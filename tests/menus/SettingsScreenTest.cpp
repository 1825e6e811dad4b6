// The settings screen as a player uses it: by keyboard and gamepad with a focus that shows, by
// touch on its buttons and sliders, and Back to where the player came from.
#include <gtest/gtest.h>

#include "game/state/GlobalScripts.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/sdk/HouseAds.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "support/HeadlessGameTest.h"

namespace menutest {
namespace {

using namespace iron;

class SettingsScreenTest : public testsupport::HeadlessGameTest {
protected:
    SettingsScreenTest() {
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
        EXPECT_TRUE(world.loadSceneNow("Settings"));
        frames(2);
    }
    ObjectRef at(const std::string& path) { return world.findByPath("/Canvas/SettingsScreen/" + path); }
    void key(Key k) {
        world.input().tapKey(k);
        frames(1);
    }
    void pad(GamepadButton b) {
        world.input().queueButtonDown(b);
        world.input().queueButtonUp(b);
        frames(1);
    }
    bool focused(const std::string& path) { return at(path + "/Focus")->activeSelf(); }
    std::string text(const std::string& path) { return at(path)->getComponent<Text>()->text; }
    // A finger down and up at the middle of the widget, as the window would send it.
    void tap(const std::string& path) {
        const ObjectRef target = at(path);
        for (const UiElement& e : layoutUi(world, world.input().screenSize())) {
            if (e.object != target) continue;
            const glm::vec2 middle = e.rect.position + e.rect.size * 0.5f;
            world.input().queueTouch({1, middle, Touch::Phase::Began});
            frames(1);
            world.input().queueTouch({1, middle, Touch::Phase::Ended});
            frames(1);
            return;
        }
        ADD_FAILURE() << path << " is not on screen";
    }
    PlayerSettings& settings() { return *PlayerSettings::find(world); }

    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

TEST_F(SettingsScreenTest, TheKeyboardMovesAVisibleFocusAndChangesWhatItIsOn) {
    EXPECT_TRUE(focused("TabSound"));
    key(Key::Down);  // from the tabs to the first row
    EXPECT_FALSE(focused("TabSound"));
    EXPECT_TRUE(focused("Sound/volume_master"));
    key(Key::Down);
    key(Key::Down);
    EXPECT_TRUE(focused("Sound/volume_effects"));
    key(Key::Left);
    key(Key::Left);
    EXPECT_EQ(store->getInt(setting::kEffectsVolume), 90);
    EXPECT_EQ(text("Sound/volume_effects/Value"), "90");
    EXPECT_FLOAT_EQ(world.findSystem<AudioMixer>()->effectsGain(), 0.9f);

    // Up to the tabs, right to Picture; the quality row cycles with Enter.
    key(Key::Up);
    key(Key::Up);
    key(Key::Up);
    key(Key::Right);
    EXPECT_TRUE(at("Picture")->activeSelf());
    EXPECT_FALSE(at("Sound")->activeSelf());
    key(Key::Down);
    EXPECT_TRUE(focused("Picture/quality"));
    key(Key::Enter);
    EXPECT_EQ(text("Picture/quality/Choice"), "Low");
    EXPECT_EQ(store->getInt(setting::kQuality), 0);
    key(Key::Left);
    EXPECT_EQ(text("Picture/quality/Choice"), "Automatic (High)") << "left steps back round";
}

TEST_F(SettingsScreenTest, AControlIsMovedFromTheScreenAndTheKeyItTakesIsNamed) {
    pad(GamepadButton::DpadRight);
    pad(GamepadButton::DpadRight);
    EXPECT_TRUE(at("Controls")->activeSelf());
    EXPECT_EQ(text("Controls/fire/Key"), "Space");
    pad(GamepadButton::DpadDown);
    EXPECT_TRUE(focused("Controls/fire"));
    key(Key::Enter);
    EXPECT_EQ(text("Controls/fire/Key"), "Press a key...");
    key(Key::Q);
    EXPECT_EQ(text("Controls/fire/Key"), "Q");
    EXPECT_EQ(text("Controls/weapon/Key"), "Space");
    EXPECT_NE(text("Message").find("Switch weapon"), std::string::npos) << text("Message");
    EXPECT_EQ(settings().controls().key("weapon"), Key::Space);

    // The gamepad column: right picks it, A waits for the button, Escape keeps what was there.
    pad(GamepadButton::DpadRight);
    pad(GamepadButton::A);
    EXPECT_EQ(text("Controls/fire/Pad"), "Press a button...");
    key(Key::Escape);
    EXPECT_EQ(text("Controls/fire/Pad"), "A");
    EXPECT_TRUE(world.activeSceneName() == "Settings") << "Escape while waiting only cancels";

    // Reset to defaults, by touch, scrolled into view first where the rows are a finger's pitch.
    const auto shown = [&](const std::string& path) {
        const ObjectRef target = at(path);
        for (const UiElement& e : layoutUi(world, world.input().screenSize())) {
            if (e.object == target) return true;
        }
        return false;
    };
    for (int i = 0; i < 4 && !shown("Controls/ResetControls"); ++i) tap("RowsDown");
    tap("Controls/ResetControls");
    EXPECT_EQ(text("Controls/fire/Key"), "Space");
    EXPECT_EQ(store->getInt("key_weapon"), static_cast<int>(Key::Q));
}

// Enter takes the dialogs' buttons, Escape goes back and pauses, the arrows steer and move through
// the menus: none of them can be taken by a control, and the screen says why.
TEST_F(SettingsScreenTest, TheMenusKeysCannotBeTakenAndTheScreenSaysWhy) {
    pad(GamepadButton::DpadRight);
    pad(GamepadButton::DpadRight);
    for (int i = 0; i < 4; ++i) pad(GamepadButton::DpadDown);
    ASSERT_TRUE(focused("Controls/fly"));
    const struct {
        Key key;
        const char* message;
    } cases[] = {
        {Key::Enter, "Enter is kept for the menus and dialogs; Fly / Land keeps F"},
        {Key::Up, "Up is kept for steering and the menus; Fly / Land keeps F"},
        {Key::Left, "Left is kept for steering and the menus; Fly / Land keeps F"},
    };
    for (const auto& c : cases) {
        key(Key::Enter);
        ASSERT_EQ(text("Controls/fly/Key"), "Press a key...");
        key(c.key);
        EXPECT_EQ(text("Message"), c.message);
        EXPECT_EQ(text("Controls/fly/Key"), "F");
        EXPECT_EQ(settings().controls().key("fly"), Key::F);
        EXPECT_EQ(store->getInt("key_fly"), 0) << "nothing stored";
    }
}

TEST_F(SettingsScreenTest, TouchPressesButtonsAndDragsSliders) {
    tap("Sound/volume_music/Minus");
    EXPECT_EQ(store->getInt(setting::kMusicVolume), 95);
    EXPECT_TRUE(focused("Sound/volume_music")) << "the focus follows the finger";
    tap("Sound/volume_music/Slider");  // the middle of the bar
    EXPECT_EQ(store->getInt(setting::kMusicVolume), 50);
    EXPECT_EQ(at("Sound/volume_music/Slider")->getComponent<Slider>()->value, 50.0f);
    tap("TabAccessibility");
    tap("Accessibility/reduce_motion/Choice");
    EXPECT_EQ(store->getInt("reduce_motion"), 1);
    EXPECT_EQ(text("Accessibility/reduce_motion/Choice"), "On");
}

const UiElement* laidOut(const std::vector<UiElement>& elements, const ObjectRef& o) {
    for (const UiElement& e : elements) {
        if (e.object == o) return &e;
    }
    return nullptr;
}

// Dragging the interface scale's slider enlarges the screen in the frame it moves, and the finger
// keeps the bar it took even though the bar moves with the new layout.
TEST_F(SettingsScreenTest, TheInterfaceScaleSliderEnlargesTheScreenAtOnce) {
    const glm::vec2 screen = world.input().screenSize();
    const float before = laidOut(layoutUi(world, screen), at("Title"))->scale;
    tap("TabAccessibility");
    const std::vector<UiElement> usual = layoutUi(world, screen);
    const UiElement* bar = laidOut(usual, at("Accessibility/ui_scale/Slider"));
    ASSERT_TRUE(bar);
    const glm::vec2 end = bar->rect.position + glm::vec2(bar->rect.size.x - 1.0f, bar->rect.size.y * 0.5f);
    world.input().queueTouch({1, end, Touch::Phase::Began});
    frames(1);
    EXPECT_EQ(settings().get(setting::kUiScale), 150);
    EXPECT_EQ(text("Accessibility/ui_scale/Value"), "150 %");
    const std::vector<UiElement> larger = layoutUi(world, screen);
    EXPECT_NEAR(laidOut(larger, at("Title"))->scale, before * 1.5f, 1e-4f);
    EXPECT_NE(laidOut(larger, at("Accessibility/ui_scale/Slider"))->rect, bar->rect) << "the bar moved";
    world.input().queueTouch({1, end, Touch::Phase::Moved});
    frames(1);
    EXPECT_EQ(settings().get(setting::kUiScale), 150) << "the finger has not moved along the bar it took";
    world.input().queueTouch({1, end - glm::vec2(bar->rect.size.x, 0.0f), Touch::Phase::Moved});
    frames(1);
    world.input().queueTouch({1, end - glm::vec2(bar->rect.size.x, 0.0f), Touch::Phase::Ended});
    frames(1);
    EXPECT_EQ(settings().get(setting::kUiScale), 100);
    EXPECT_NEAR(laidOut(layoutUi(world, screen), at("Title"))->scale, before, 1e-4f);
}

// At the larger scale a long page shows the rows that fit: the focus brings the others into view,
// and so do the Down and Up buttons, which show only while rows are out of view.
TEST_F(SettingsScreenTest, AtTheLargerScaleALongPageScrollsToTheFocusAndByItsButtons) {
    settings().set(setting::kUiScale, 150);
    tap("TabControls");
    frames(1);
    const auto shown = [&](const std::string& path) { return laidOut(layoutUi(world, world.input().screenSize()), at(path)) != nullptr; };
    EXPECT_TRUE(shown("Controls/fire"));
    EXPECT_FALSE(shown("Controls/plane"));
    EXPECT_FALSE(at("RowsUp")->activeSelf());
    ASSERT_TRUE(at("RowsDown")->activeSelf());
    tap("RowsDown");
    EXPECT_FALSE(shown("Controls/fire"));
    EXPECT_TRUE(at("RowsUp")->activeSelf());
    tap("RowsUp");
    EXPECT_TRUE(shown("Controls/fire"));
    for (int i = 0; i < 13; ++i) key(Key::Down);  // from the tab to the last control, Plane
    EXPECT_TRUE(focused("Controls/plane"));
    EXPECT_TRUE(shown("Controls/plane"));
    EXPECT_FALSE(shown("Controls/fire"));
    settings().set(setting::kUiScale, 100);
    frames(2);  // the screen sees the new layout in the frame after it is applied
    EXPECT_FALSE(at("RowsDown")->activeSelf()) << "the last row is in view";
    EXPECT_TRUE(shown("Controls/plane"));
}

TEST_F(SettingsScreenTest, ShowFrameRateShowsItOnEveryScreenUntilTurnedOff) {
    tap("TabPicture");
    tap("Picture/show_fps/Choice");
    frames(1);
    ASSERT_TRUE(world.findByPath("/FrameRate"));
    EXPECT_NE(world.findByPath("/FrameRate")->getComponent<Text>()->text.find(" fps"), std::string::npos);
    ASSERT_TRUE(world.loadSceneNow("MainMenu3"));
    frames(1);
    EXPECT_TRUE(world.findByPath("/FrameRate")) << "made again in the next scene";
    settings().set(setting::kShowFrameRate, 0);
    frames(1);
    EXPECT_FALSE(world.findByPath("/FrameRate"));
}

TEST_F(SettingsScreenTest, BackGoesToTheMainMenuByKeyPadOrButton) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(world.loadSceneNow("Settings"));
        ads->closeInterstitial();  // the main menu's, shown over whatever comes next
        frames(2);
        if (way == 0) key(Key::Escape);
        if (way == 1) pad(GamepadButton::B);
        if (way == 2) tap("Back");
        frames(1);
        EXPECT_EQ(world.activeSceneName(), "MainMenu3");
    }
}

}  // namespace
}  // namespace menutest
