// The settings screen as a player uses it: by keyboard and gamepad with a focus that shows, by
// touch on its buttons and sliders, and Back to where the player came from.
#include <gtest/gtest.h>

#include "game/state/GlobalScripts.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/sdk/HouseAds.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"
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
    bool focused(const std::string& path) {
        const FocusNavigator* focus = FocusNavigator::find(world);
        return focus != nullptr && focus->focused() == at(path);
    }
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
    void tapAt(glm::vec2 point) {
        world.input().queueTouch({1, point, Touch::Phase::Began});
        frames(1);
        world.input().queueTouch({1, point, Touch::Phase::Ended});
        frames(1);
    }
    // From wherever it is on the Accessibility page, the focus onto the interface scale's row.
    void focusOnScale() {
        for (int i = 0; i < 20 && !focused("Accessibility/ui_scale"); ++i) key(Key::Up);
        if (!focused("Accessibility/ui_scale")) key(Key::Down);
        ASSERT_TRUE(focused("Accessibility/ui_scale"));
    }

    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

const UiElement* laidOut(const std::vector<UiElement>& elements, const ObjectRef& o) {
    for (const UiElement& e : elements) {
        if (e.object == o) return &e;
    }
    return nullptr;
}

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

    // Up to the tabs, right to Picture; the quality row goes round with Enter and steps in
    // order with Left and Right, stopping at either end.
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
    // Automatic, the further preset, comes after High.
    std::vector<std::string> seen;
    for (const Key k : {Key::Left, Key::Right, Key::Right, Key::Right, Key::Right, Key::Left, Key::Left, Key::Left, Key::Left}) {
        key(k);
        seen.push_back(text("Picture/quality/Choice"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Low", "Medium", "High", "Automatic (High)", "Automatic (High)", "High", "Medium",
                                              "Low", "Low"}));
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

    // A on a control's row waits for a gamepad button, as Enter waits for a key.
    pad(GamepadButton::DpadLeft);
    pad(GamepadButton::A);
    EXPECT_EQ(text("Controls/fire/Pad"), "Press a button...");
    pad(GamepadButton::X);
    EXPECT_EQ(text("Controls/fire/Pad"), "X");
    EXPECT_EQ(text("Controls/Headings/Keyboard"), "Keyboard");
    EXPECT_EQ(text("Controls/Headings/Gamepad"), "Gamepad");

    // Reset to defaults, by touch, scrolled into view first where the rows are a finger's pitch,
    // asks first.
    const auto shown = [&](const std::string& path) {
        const ObjectRef target = at(path);
        for (const UiElement& e : layoutUi(world, world.input().screenSize())) {
            if (e.object == target) return true;
        }
        return false;
    };
    for (int i = 0; i < 4 && !shown("Controls/Reset"); ++i) tap("RowsDown");
    tap("Controls/Reset");
    EXPECT_TRUE(at("Confirm")->activeSelf());
    EXPECT_EQ(text("Controls/fire/Key"), "Q") << "nothing changes before the answer";
    tap("Confirm/Box/Reset");
    EXPECT_FALSE(at("Confirm")->activeSelf());
    EXPECT_EQ(text("Controls/fire/Key"), "Space");
    EXPECT_EQ(text("Controls/fire/Pad"), "A");
    EXPECT_EQ(store->getInt("key_weapon"), static_cast<int>(Key::Q));
}

// Each page's Reset to defaults puts that page back, and only that page, after a question whose
// focus starts on Cancel; Escape or B answer no.
TEST_F(SettingsScreenTest, ResetToDefaultsPutsBackThePageShownAfterAQuestion) {
    settings().set(setting::kMusicVolume, 40);
    settings().set(setting::kShowFrameRate, 1);
    settings().set(setting::kReduceMotion, 1);
    frames(1);
    tap("Sound/Reset");
    ASSERT_TRUE(at("Confirm")->activeSelf());
    EXPECT_NE(text("Confirm/Box/Question").find("Sound"), std::string::npos) << text("Confirm/Box/Question");
    EXPECT_TRUE(focused("Confirm/Box/Cancel"));
    key(Key::Escape);
    EXPECT_FALSE(at("Confirm")->activeSelf());
    EXPECT_EQ(world.activeSceneName(), "Settings") << "Escape answers the question, it does not leave the screen";
    EXPECT_EQ(settings().get(setting::kMusicVolume), 40);
    tap("Sound/Reset");
    key(Key::Left);  // from Cancel to Reset
    EXPECT_TRUE(focused("Confirm/Box/Reset"));
    key(Key::Enter);
    EXPECT_EQ(settings().get(setting::kMusicVolume), 100);
    EXPECT_EQ(settings().get(setting::kShowFrameRate), 1) << "another page's setting stays";
    EXPECT_EQ(settings().get(setting::kReduceMotion), 1);
    tap("TabAccessibility");
    // The long page shows its Reset once its rows are scrolled down to it.
    const auto shown = [&](const std::string& path) {
        const ObjectRef target = at(path);
        for (const UiElement& e : layoutUi(world, world.input().screenSize())) {
            if (e.object == target) return true;
        }
        return false;
    };
    for (int i = 0; i < 6 && !shown("Accessibility/Reset"); ++i) tap("RowsDown");
    tap("Accessibility/Reset");
    pad(GamepadButton::B);
    EXPECT_EQ(settings().get(setting::kReduceMotion), 1);
    tap("Accessibility/Reset");
    tap("Confirm/Box/Reset");
    EXPECT_EQ(settings().get(setting::kReduceMotion), 0);
    EXPECT_EQ(store->getInt(setting::kReduceMotion), 0);
}

// "+" on the interface scale stays under the pointer: the new size comes when the row is left
// (or Enter confirms it), so five presses in one place go from 100 % to 150 %.
TEST_F(SettingsScreenTest, TheInterfaceScaleAppliesWhenItsRowIsLeft) {
    tap("TabAccessibility");
    const std::vector<UiElement> before = layoutUi(world, world.input().screenSize());
    const UiElement* plus = laidOut(before, at("Accessibility/ui_scale/Plus"));
    ASSERT_TRUE(plus);
    const glm::vec2 point = plus->rect.center();
    for (int i = 0; i < 5; ++i) tapAt(point);
    EXPECT_EQ(text("Accessibility/ui_scale/Value"), "150 %");
    EXPECT_EQ(settings().get(setting::kUiScale), 100) << "not yet applied";
    EXPECT_EQ(laidOut(layoutUi(world, world.input().screenSize()), at("Accessibility/ui_scale/Plus"))->rect, plus->rect);
    tap("Accessibility/captions/Choice");  // another row
    EXPECT_EQ(settings().get(setting::kUiScale), 150);
    EXPECT_EQ(store->getInt(setting::kUiScale), 150);

    // By keyboard: Left steps the shown value; moving off the row applies it, and so does Enter.
    settings().set(setting::kUiScale, 100);
    focusOnScale();
    key(Key::Right);
    key(Key::Right);
    EXPECT_EQ(text("Accessibility/ui_scale/Value"), "120 %");
    EXPECT_EQ(settings().get(setting::kUiScale), 100);
    key(Key::Down);
    EXPECT_EQ(settings().get(setting::kUiScale), 120);
    key(Key::Up);
    key(Key::Left);
    key(Key::Enter);
    EXPECT_EQ(settings().get(setting::kUiScale), 110);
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
    EXPECT_TRUE(shown("Controls/plane"));
    key(Key::Down);  // the page's last row, Reset to defaults
    EXPECT_TRUE(shown("Controls/Reset"));
    EXPECT_FALSE(at("RowsDown")->activeSelf()) << "the last row is in view";
}

// What a finger presses is drawn a finger's size, not only touched so: every button of every page
// at least 48x48 px and 8 px from the next, and each slider's row (which takes its touches) 48 px
// tall, at a phone's sizes and the desktop's, at every interface scale.
TEST_F(SettingsScreenTest, EveryControlIsDrawnAFingersSizeAndApartAtEverySize) {
    const auto name = [](const ObjectRef& o) { return o->transform().parent()->name() + "/" + o->name(); };
    const auto apart = [](const UiRect& a, const UiRect& b) {
        return a.max().x + 7.5f <= b.position.x || b.max().x + 7.5f <= a.position.x || a.max().y + 7.5f <= b.position.y ||
               b.max().y + 7.5f <= a.position.y;
    };
    for (const int scale : {100, 125, 150}) {
        settings().set(setting::kUiScale, scale);
        for (const glm::vec2 screen : {glm::vec2(800.0f, 480.0f), glm::vec2(800.0f, 360.0f), glm::vec2(1280.0f, 720.0f)}) {
            world.input().setScreenSize(screen);
            for (const char* tab : {"TabSound", "TabPicture", "TabControls", "TabAccessibility"}) {
                SCOPED_TRACE(testing::Message() << tab << " at " << screen.x << "x" << screen.y << ", " << scale << " %");
                ASSERT_TRUE(at(tab)->getComponent<Button>()->press());
                frames(1);
                std::vector<UiElement> buttons;
                const std::vector<UiElement> all = layoutUi(world, screen);
                for (const UiElement& e : all) {
                    if (e.object->getComponent<Button>() && name(e.object).rfind("Box/", 0) != 0) buttons.push_back(e);
                    if (e.object->getComponent<Slider>()) {
                        const UiElement* row = laidOut(all, e.object->getComponent<Slider>()->row);
                        ASSERT_TRUE(row);
                        EXPECT_GE(row->rect.size.y, kMinTouchSize - 0.5f) << name(e.object);
                    }
                }
                EXPECT_GE(buttons.size(), 7u);
                for (std::size_t i = 0; i < buttons.size(); ++i) {
                    const UiRect& r = buttons[i].rect;
                    EXPECT_GE(std::min(r.size.x, r.size.y), kMinTouchSize - 0.5f)
                        << name(buttons[i].object) << " is drawn " << r.size.x << "x" << r.size.y;
                    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                        EXPECT_TRUE(apart(r, buttons[j].rect)) << name(buttons[i].object) << " is within 8 px of " << name(buttons[j].object);
                    }
                }
            }
        }
    }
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
