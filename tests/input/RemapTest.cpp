// Controls moved to other keys and gamepad buttons: swaps that never lose a control, and a moved
// key or button pressing its control in the shipped level, through SDL events as a player's.
#include "InputFixture.h"

#include "game/player/Controls.h"
#include "game/settings/ControlsHelp.h"
#include "game/state/GlobalScripts.h"
#include "platform/input/ControlMap.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneLoader.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace inputtest {
namespace {

TEST(ControlMapTest, AKeyInUseIsSwappedAndNoControlIsLeftWithoutOne) {
    ControlMap::useActions(ironshift::gameControls());
    ControlMap map;
    // A free key: nobody gives anything up.
    EXPECT_EQ(map.assignKey("fire", Key::G), "");
    EXPECT_EQ(map.key("fire"), Key::G);
    // A key in use is named, and its control takes the key given up.
    EXPECT_EQ(map.assignKey("fire", Key::Q), "weapon");
    EXPECT_EQ(map.key("fire"), Key::Q);
    EXPECT_EQ(map.key("weapon"), Key::G);
    EXPECT_EQ(map.assignButton("fly", GamepadButton::A), "fire");
    EXPECT_EQ(map.button("fire"), GamepadButton::Y);
    EXPECT_EQ(map.button("fly"), GamepadButton::A);

    // Refused, nothing changes: the keys the menus and dialogs use, the pause button, a stick's
    // direction, an unknown control, a gamepad button for a control that has none.
    for (Key k : {Key::Enter, Key::Escape, Key::Back, Key::Up, Key::Down, Key::Left, Key::Right}) {
        EXPECT_FALSE(map.assignKey("fly", k)) << keyName(k);
        EXPECT_FALSE(ControlMap::keptFor(k).empty()) << keyName(k);
    }
    EXPECT_EQ(map.key("fly"), Key::F);
    EXPECT_FALSE(map.assignButton("fire", GamepadButton::Start));
    EXPECT_FALSE(map.assignButton("fire", GamepadButton::StickLeft));
    EXPECT_FALSE(map.assignKey("jump", Key::J));
    EXPECT_FALSE(map.assignButton("robot", GamepadButton::B));
    EXPECT_EQ(map.key("fire"), Key::Q);

    // Every key still reaches exactly one thing: the translation is one-to-one.
    const KeyTranslation t = map.keyTranslation();
    std::vector<int> seen(t.size(), 0);
    for (Key k : t) ++seen[static_cast<std::size_t>(k)];
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
    EXPECT_EQ(t[static_cast<std::size_t>(Key::Q)], Key::Space) << "the player's fire key reads as the scenes' fire key";
    EXPECT_EQ(t[static_cast<std::size_t>(Key::G)], Key::Q) << "and the weapon's new key as the weapon's";
    EXPECT_NE(t[static_cast<std::size_t>(Key::Space)], Key::Space) << "Space no longer fires";
    EXPECT_EQ(t[static_cast<std::size_t>(Key::Escape)], Key::Escape);
    EXPECT_EQ(t[static_cast<std::size_t>(Key::Enter)], Key::Enter) << "Enter still takes the dialogs' buttons";

    map.resetToDefaults();
    EXPECT_EQ(map.key("fire"), Key::Space);
    EXPECT_EQ(map.keyTranslation(), identityKeys());
    EXPECT_EQ(map.buttonTranslation(), identityButtons());
}

class RemapLevelTest : public InputTest {
protected:
    RemapLevelTest() {
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
        ironshift::GlobalScripts::CurrLevelIndex = 0;
        EXPECT_TRUE(world.loadSceneNow("The City 1"));
        frames(90);
        // Play begins with the mission dialog's Start.
        EXPECT_TRUE(world.findByPath("/Canvas/DialogMission/StartButton")->getComponent<Button>()->press());
        frames(1);
    }
    PlayerSettings& settings() { return *PlayerSettings::find(world); }
    int presses(const char* path) { return world.findByPath(path)->getComponent<Button>()->pressCount(); }
    bool flying() { return world.findByPath("/robot")->getComponent<Animator>()->getBool("flymode"); }

    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

TEST_F(RemapLevelTest, AMovedKeyPressesItsControlAndTheOldKeyNoLonger) {
    ASSERT_EQ(settings().assignKey("fire", Key::G), "");
    frames(1);  // applied at the frame's end
    const int before = presses("/Canvas/GameControls/FireButton");
    tap(SDL_SCANCODE_G);
    frames(1);
    EXPECT_EQ(presses("/Canvas/GameControls/FireButton"), before + 1) << "G fires";
    tap(SDL_SCANCODE_SPACE);
    frames(1);
    EXPECT_EQ(presses("/Canvas/GameControls/FireButton"), before + 1) << "Space does not";

    // Moved onto the fly key: the two swap, each presses the other's control.
    ASSERT_EQ(settings().assignKey("fire", Key::F), "Fly / Land");
    frames(1);
    tap(SDL_SCANCODE_G);
    frames(1);
    EXPECT_TRUE(flying()) << "G, given up by fire, now flies";
    EXPECT_EQ(store->getInt("key_fire"), static_cast<int>(Key::F));
    EXPECT_EQ(store->getInt("key_fly"), static_cast<int>(Key::G));
}

TEST_F(RemapLevelTest, ThePauseDialogsHelpNamesTheKeysThePlayerUses) {
    const ObjectRef help = world.findByPath("/Canvas/paused/Controls");
    EXPECT_EQ(help->getComponent<Text>()->text, ironshift::ControlsHelp::describeControls(ControlMap{}))
        << "with the default keys the help reads as the scene has it";

    ASSERT_EQ(settings().assignKey("fire", Key::G), "");
    ASSERT_EQ(settings().assignButton("fly", GamepadButton::RightShoulder), "Shoot");
    frames(1);
    ASSERT_TRUE(world.findByPath("/Canvas/btn_Paused")->getComponent<Button>()->press());
    frames(2);
    ASSERT_TRUE(help->activeInHierarchy());
    const std::string text = help->getComponent<Text>()->text;
    EXPECT_NE(text.find("G fires a rocket and the weapon"), std::string::npos) << text;
    EXPECT_NE(text.find("A fires like G"), std::string::npos) << text;
    EXPECT_NE(text.find("right shoulder takes off and lands"), std::string::npos) << text;
    EXPECT_NE(text.find("Y fires the weapon alone"), std::string::npos) << text;
    EXPECT_EQ(text.find("Space"), std::string::npos) << text;

    // A change made while the dialog is up (from the settings screen over it) shows at once.
    ASSERT_TRUE(settings().assignKey("forward", Key::I));
    frames(1);
    EXPECT_NE(help->getComponent<Text>()->text.find("I, A, S, D or arrows steer"), std::string::npos) << help->getComponent<Text>()->text;
}

TEST_F(RemapLevelTest, AMovedGamepadButtonPressesItsControl) {
    ASSERT_EQ(settings().assignButton("fly", GamepadButton::B), "");
    frames(1);
    send(padButtonEvent(0, SDL_CONTROLLER_BUTTON_Y, true));
    send(padButtonEvent(0, SDL_CONTROLLER_BUTTON_Y, false));
    frames(1);
    EXPECT_FALSE(flying()) << "Y no longer flies";
    send(padButtonEvent(0, SDL_CONTROLLER_BUTTON_B, true));
    send(padButtonEvent(0, SDL_CONTROLLER_BUTTON_B, false));
    frames(1);
    EXPECT_TRUE(flying());
    EXPECT_EQ(store->getInt("pad_fly"), static_cast<int>(GamepadButton::B));
}

}  // namespace
}  // namespace inputtest
