// The world builder: what every run and test world gets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <typeindex>
#include <vector>

#include "game/GameTypes.h"
#include "platform/app/host/DataFolder.h"
#include "platform/app/run/SettingsApplier.h"
#include "platform/app/run/WorldBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceList.h"
#include "platform/input/KeyBinding.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderList.h"
#include "platform/render/Sky.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/HouseAds.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"

namespace {

using namespace iron;

// Builds whole worlds through WorldBuilder and checks what they hold: services and reset statics
// in memory, settings and a log that outlast the world in a data folder, and one fixed order of
// systems. Where teardown matters, the builder sits in an inner scope, and the checks after the
// brace see what it left behind. This int lives outside every world, so only the reset hook
// registered through the config ties its value to a world's life.
int shared = 0;

WorldConfig withShared() {
    WorldConfig c;
    c.registerGame = [](TypeRegistry& r) {
        r.addStatic("Test", "shared", &shared);
        // 5 differs from the initial 0 and from the 99 and 42 the test writes, so reading 5 proves
        // this hook ran.
        r.addStaticReset([] { shared = 5; });
    };
    return c;
}

TEST(WorldBuilder, InMemoryWorldHasServicesSkyAndFreshStatics) {
    // Stands for a value left by an earlier world; building the next one must turn 99 into 5.
    shared = 99;
    {
        WorldBuilder built(withShared());
        EXPECT_EQ(shared, 5);
        World& world = built.world();
        EXPECT_NE(world.services().find<SettingsStore>(), nullptr);
        EXPECT_NE(world.services().find<Analytics>(), nullptr);
        // Compares pointers: the opener the world's code finds must be the very recorder the
        // builder hands to tests.
        EXPECT_EQ(world.services().find<LinkOpener>(), built.recordedLinks().get());
        EXPECT_NE(dynamic_cast<Sky*>(&world.sceneSky()), nullptr);
        EXPECT_EQ(built.scenes(), nullptr);
        EXPECT_TRUE(built.logFile().empty());
        // Dirtied as the last act before the builder is destroyed, so the 5 seen below can only
        // come from teardown.
        shared = 42;
    }
    EXPECT_EQ(shared, 5);  // put back for the next world
}

TEST(WorldBuilder, DataFolderWorldKeepsSettingsLogAndLoadsScenes) {
    Checked<DataFolder> folder = DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    WorldConfig c;
    c.registerGame = ironshift::registerGameTypes;
    // Both builders take this same config, so the second opens the folder the first wrote to.
    c.dataDir = folder->path();
    c.assetDir = IRONSHIFT_ASSET_DIR;
    {
        WorldBuilder built(c);
        ASSERT_TRUE(built.hasBuildOrder());
        ASSERT_TRUE(built.loadScene("0"));
        EXPECT_EQ(built.world().activeSceneName(), "Launch");
        built.settings()->setInt("LevelNum", 3);
        built.world().log().info("hello");
    }
    WorldBuilder again(c);
    EXPECT_EQ(again.settings()->getInt("LevelNum"), 3);
    // The earlier run's log has moved along for this one's.
    std::ifstream log(folder->path() / "ironshift.log.1");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. A log that failed to open gives an empty text, and the search below then fails.
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("hello"), std::string::npos);
}

// The systems' phase hooks run in the order the systems sit in the registry: the builder's list,
// whichever component a scene happens to enable first.
TEST(WorldBuilder, SystemsRunInOneOrderWhateverIsEnabledFirst) {
    using Adder = void (*)(ObjectRef&);
    const std::vector<Adder> components{
        [](ObjectRef& o) { o->addComponent<KeyBinding>(); },   [](ObjectRef& o) { o->addComponent<RectTransform>(); },
        [](ObjectRef& o) { o->addComponent<RigidBody>(); },    [](ObjectRef& o) { o->addComponent<MeshRenderer>(); },
        [](ObjectRef& o) { o->addComponent<AudioSource>(); },
    };
    const std::vector<std::type_index> expected{typeid(HouseAds),    typeid(AudioMixer), typeid(AudioSourceList),
                                                typeid(PhysicsWorld), typeid(RenderList), typeid(UiInput),
                                                typeid(KeyBindings), typeid(FocusNavigator), typeid(SettingsApplier)};
    for (const bool reversed : {false, true}) {
        WorldBuilder built(WorldConfig{});
        World& world = built.world();
        for (std::size_t i = 0; i < components.size(); ++i) {
            ObjectRef o = world.createObject("part " + std::to_string(i));
            // With five components, the reversed pass maps i = 0 to index 4 (AudioSource) and i =
            // 4 to index 0 (KeyBinding).
            components[reversed ? components.size() - 1 - i : i](o);
        }
        world.step(1.0f / 60.0f);
        std::vector<std::type_index> order;
        // Dereferencing gives typeid the system's dynamic type rather than System; type_index
        // wraps it because a type_info cannot be copied into a vector.
        for (System* s : world.services().all<System>()) order.emplace_back(typeid(*s));
        EXPECT_EQ(order, expected) << (reversed ? "enabled last to first" : "enabled first to last");
    }
}

}  // namespace
