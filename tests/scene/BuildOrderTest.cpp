// The build order: loading by index and by name at the end of the frame, and the game's own
// scenes loading with the real registry.

#include <filesystem>

#include "SceneFixture.h"
#include "game/GameTypes.h"
#include "platform/sdk/HouseAds.h"

namespace scenetest {
namespace {

// Gives the fixture's world a scene source, so that requests by index or name can be turned into
// scene files. A test first fills the source with loadBuildOrder, then asks the world, and checks
// the world's active scene and log afterwards.
class BuildOrderTest : public SceneTest {
protected:
    // The base class is built first, so registry and world are ready here. The world takes a
    // shared_ptr, so this is a second loader beside the fixture's plain member `loader`; keeping
    // it in `source` lets a test query the same object the world loads from.
    BuildOrderTest() {
        source = std::make_shared<SceneLoader>(registry, testAssets());
        world.setSceneSource(source);
    }
    std::shared_ptr<SceneLoader> source;
};

// The order holds First at 0, Second at 1, Faulty at 2 and Absent at 3. A count of 4 therefore
// also shows that listing a scene does not need its file to be good, or even present. Name lookup
// respects case, and a name that is not listed gives -1.
TEST_F(BuildOrderTest, LoadsByIndexAndByNameAtTheEndOfTheFrame) {
    ASSERT_TRUE(source->loadBuildOrder(world.log()));
    EXPECT_EQ(source->sceneCount(), 4);
    EXPECT_EQ(source->sceneName(1), "Second");
    EXPECT_EQ(source->sceneIndex("Second"), 1);
    EXPECT_EQ(source->sceneIndex("second"), -1);

    ASSERT_TRUE(world.loadSceneNow(0));
    EXPECT_EQ(world.activeSceneIndex(), 0);
    EXPECT_EQ(world.activeSceneName(), "First");

    // True here means the request was accepted, not that the scene is in place: the swap happens
    // inside the next step, so the running frame keeps its objects.
    ASSERT_TRUE(world.loadScene(1));
    EXPECT_TRUE(world.findByPath("/First Thing"));  // not before the frame ends
    world.step(1.0f / 60.0f);
    EXPECT_FALSE(world.findByPath("/First Thing"));
    EXPECT_TRUE(world.findByPath("/Second Thing"));
    EXPECT_EQ(world.activeSceneIndex(), 1);
    EXPECT_EQ(world.sky().name, "sky_day");

    ASSERT_TRUE(world.loadScene("First"));
    world.step(1.0f / 60.0f);
    EXPECT_TRUE(world.findByPath("/First Thing"));
    EXPECT_EQ(world.activeSceneIndex(), 0);
    EXPECT_TRUE(world.log().errors().empty()) << lastError();
}

TEST_F(BuildOrderTest, UnknownOrUnloadableScenesChangeNothing) {
    ASSERT_TRUE(source->loadBuildOrder(world.log()));
    ASSERT_TRUE(world.loadSceneNow("Second"));
    // This handle turns false once its object is destroyed, so it shows later whether Second was
    // replaced or reloaded.
    ObjectRef thing = world.findByPath("/Second Thing");

    struct Case {
        const char* what;
        std::function<bool()> ask;
        std::string error;
    };
    // With four scenes listed, 4 is the first index past the end. The last two rows are in the
    // build order and fail on their files instead.
    const std::vector<Case> cases = {
        {"unknown name", [&] { return world.loadScene("Third"); }, R"(loadScene: no scene named "Third" in the build order)"},
        {"index past the end", [&] { return world.loadScene(4); }, "loadScene: no scene at build index 4"},
        {"negative index", [&] { return world.loadScene(-1); }, "loadScene: no scene at build index -1"},
        {"a listed scene that is bad", [&] { return world.loadScene("Faulty"); },
         "Faulty.json: /objects/0/components/0/count: expected int, found string"},
        {"a listed scene without a file", [&] { return world.loadScene(3); }, "Absent.json: cannot read the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.log().clear();
        // The result of ask is not compared. What counts is the state after the step, by which
        // time an error from the request or from the load itself is in the log.
        c.ask();
        world.step(1.0f / 60.0f);
        ASSERT_EQ(world.log().errors().size(), 1u);
        EXPECT_EQ(world.log().errors().front(), c.error);
        EXPECT_TRUE(thing);
        EXPECT_EQ(world.activeSceneIndex(), 1);
    }
}

TEST_F(BuildOrderTest, ABuildOrderNamingAFileOutsideTheScenesFolderIsRefused) {
    SceneLoader bad(registry, std::string(IRONSHIFT_TEST_DIR) + "/scene/badorder");
    EXPECT_FALSE(bad.loadBuildOrder(world.log()));
    ASSERT_EQ(world.log().errors().size(), 1u);
    EXPECT_EQ(world.log().errors().front(),
              R"(build.json: /scenes/1: scene name "../secrets" must name a file inside the scenes folder)");
    // The pointer /scenes/1 is the second entry, so a count of 0 means a refused order does not
    // keep the entry before the bad one.
    EXPECT_EQ(bad.sceneCount(), 0);

    world.log().clear();
    SceneLoader none(registry, std::string(IRONSHIFT_TEST_DIR) + "/scene/no-such-folder");
    EXPECT_FALSE(none.loadBuildOrder(world.log()));
    EXPECT_EQ(world.log().errors(), (std::vector<std::string>{"build.json: cannot read the file"}));
}

// The game's scenes, as other parts of the game fill them in, load with the real registry.
TEST(GameScenes, EverySceneInTheBuildOrderLoads) {
    // Declared before the world and the loader built from it, so it is destroyed after both.
    TypeRegistry registry;
    registerPlatformTypes(registry);
    ironshift::registerGameTypes(registry);
    World world(registry);
    // The menus' ad components talk to the ad SDK, which every run of the game provides.
    world.services().provide<AdMediation>(std::make_shared<HouseAds>());
    auto loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
    world.setSceneSource(loader);
    ASSERT_TRUE(loader->loadBuildOrder(world.log())) << world.log().errors().back();

    const std::vector<std::string> expected = {"Launch",           "MainMenu3",        "ModeSelection", "LevelSelection",
                                               "MissionOneLevels", "MissionTwoLevels", "The City 1", "Settings"};
    // Must be an ASSERT, since the loop uses the loader's count to index into `expected`.
    ASSERT_EQ(loader->sceneCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < loader->sceneCount(); ++i) {
        // Checked before the file is looked for, so the name and position of a scene count even
        // while its file is absent.
        EXPECT_EQ(loader->sceneName(i), expected[static_cast<std::size_t>(i)]);
        const std::filesystem::path file =
            std::filesystem::path(IRONSHIFT_ASSET_DIR) / "scenes" / (loader->sceneName(i) + ".json");
        // Scenes another part of the game has not written yet are skipped until they exist.
        if (!std::filesystem::exists(file)) continue;
        SCOPED_TRACE(loader->sceneName(i));
        world.log().clear();
        EXPECT_TRUE(world.loadSceneNow(i));
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
        EXPECT_EQ(world.activeSceneIndex(), i);
    }
}

}  // namespace
}  // namespace scenetest
