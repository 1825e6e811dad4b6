// Everything the game ships, loaded with the real loader and played: every scene of the build
// order, and the level scene at every level index (each index with one of the four modes), runs
// 600 frames without an error or a missing reference; every template file is reached from a
// scene; the city holds enough traffic and trucks for the highest level targets, inside its
// edge, and the traffic drives.
#include "GameFixture.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "game/level/Levels.h"
#include "game/menus/SceneOrder.h"
#include "game/state/GlobalScripts.h"
#include "platform/scene/SceneLoader.h"

namespace gametest {

namespace {

// Root of the shipped files. The tests read raw JSON below it to check names and references, and
// the scene loader gets the same directory, so both views describe the same content.
const std::filesystem::path kAssets = IRONSHIFT_ASSET_DIR;

nlohmann::json readAsset(const std::filesystem::path& path) {
    // The last two arguments make parse throw on bad input and skip comments in the JSON. A file
    // that cannot be opened reads as empty input and throws as well, so a wrong path cannot pass
    // for an empty scene.
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, true, true);
}

// Every {"template": NAME} inside a JSON value.
void collectTemplates(const nlohmann::json& value, std::set<std::string>& out) {
    if (value.is_object()) {
        // A match does not end the search: the loop below also visits this object's other members,
        // so a template named inside another template's entry is found too. A "template" whose
        // value is not a string is not collected.
        if (auto t = value.find("template"); t != value.end() && t->is_string()) out.insert(t->get<std::string>());
        for (const auto& [key, v] : value.items()) collectTemplates(v, out);
    } else if (value.is_array()) {
        for (const auto& v : value) collectTemplates(v, out);
    }
}

// Every "method" name inside a JSON value.
void collectMethods(const nlohmann::json& value, std::set<std::string>& out) {
    if (value.is_object()) {
        // Matches on the key alone, wherever it stands, so the set says that a method is named
        // somewhere in the file, not which button names it.
        if (auto m = value.find("method"); m != value.end() && m->is_string()) out.insert(m->get<std::string>());
        for (const auto& [key, v] : value.items()) collectMethods(v, out);
    } else if (value.is_array()) {
        for (const auto& v : value) collectMethods(v, out);
    }
}

// Runs outside the fixture as well: googletest calls it for the EveryScene parameters before the
// tests run, so it relies on the file alone and not on a world or loader.
std::vector<std::string> buildOrder() {
    const nlohmann::json order = readAsset(kAssets / "scenes/build.json");
    return order.at("scenes").get<std::vector<std::string>>();
}

}  // namespace

class ShippedContentTest : public GameTest {
protected:
    ShippedContentTest() {
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
    }
    // Plays a scene at 60 frames a second, so 600 frames are 10 s. A failed ASSERT leaves just
    // this helper, not the calling test, so a caller that adds steps after it must check for
    // failure itself.
    void playClean(const std::string& scene, int frameCount) {
        ASSERT_TRUE(world.loadSceneNow(scene)) << world.log().errors().back();
        frames(frameCount);
        EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
        EXPECT_TRUE(logWith("MissingReference").empty()) << logWith("MissingReference").front();
    }

    // Initialised after the base class, which supplies the registry, and before the constructor
    // body above, which already uses it.
    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

class EveryScene : public ShippedContentTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryScene, PlaysSixHundredFramesCleanly) { playClean(GetParam(), 600); }

INSTANTIATE_TEST_SUITE_P(BuildOrder, EveryScene, ::testing::ValuesIn(buildOrder()), [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so "The City 1" becomes
    // "The_City_1". Two scenes differing just in such characters would get the same name, which
    // googletest rejects. The cast is needed because isalnum is undefined for negative char
    // values.
    for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

class EveryLevel : public ShippedContentTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, PlaysSixHundredFramesCleanly) {
    ironshift::GlobalScripts::CurrLevelIndex = GetParam();
    // Walks through the four modes as the index rises: level 0 plays mode 0, level 5 plays mode 1.
    // Both settings are made before the scene loads, so its start handlers already find them.
    store->setInt("LevelNum", GetParam() % 4);
    playClean("The City 1", 600);
}

// Range leaves out its end, so the indices run from 0 to size - 1 and a new row in the table gets
// its own test.
INSTANTIATE_TEST_SUITE_P(LevelIndex, EveryLevel, ::testing::Range(0, static_cast<int>(ironshift::levels().size())));

// The game's own copy of the build order is the file's: the menus move by index and by name.
TEST(SceneOrderTest, MatchesTheShippedBuildOrder) {
    using ironshift::SceneOrder;
    const std::vector<std::string> order = buildOrder();
    // Has to stop the test on a mismatch, since the loop indexes both lists by the same counter.
    ASSERT_EQ(order.size(), SceneOrder::kBuildOrder.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], SceneOrder::kBuildOrder[i]) << "build index " << i;
    // Ties the index constants to the name constants through the file, so changing one without the
    // other fails.
    const std::pair<int, std::string_view> fixed[] = {{SceneOrder::kLaunch, SceneOrder::kLaunchScene},
                                                      {SceneOrder::kMainMenu, SceneOrder::kMainMenuScene},
                                                      {SceneOrder::kModeSelection, SceneOrder::kModeSelectionScene},
                                                      {SceneOrder::kLevelSelection, SceneOrder::kLevelSelectionScene}};
    for (const auto& [index, name] : fixed) EXPECT_EQ(order.at(static_cast<std::size_t>(index)), name);
}

TEST_F(ShippedContentTest, EveryTemplateFileIsReachedFromAScene) {
    std::set<std::string> reached, seen;
    std::vector<std::filesystem::path> open;
    for (const std::string& scene : buildOrder()) open.push_back(kAssets / "scenes" / (scene + ".json"));
    // Walks the references from the scenes outwards, with `open` as the stack of files still to
    // read.
    while (!open.empty()) {
        const std::filesystem::path file = open.back();
        open.pop_back();
        std::set<std::string> named;
        collectTemplates(readAsset(file), named);
        for (const std::string& t : named) {
            // Only a name seen for the first time is opened, so templates shared by several scenes
            // are read once, and two templates that name each other do not loop for good.
            if (reached.insert(t).second) open.push_back(kAssets / "templates" / (t + ".json"));
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "templates")) {
        // Takes the file name without its extension, matching the names used in the JSON. The
        // listing does not go into subdirectories, so templates must lie directly in this one.
        seen.insert(entry.path().stem().string());
    }
    EXPECT_EQ(reached, seen) << "a template no scene reaches is never loaded, so never checked";
}

// Each mission's list has a button for every level the table gives that mission.
TEST_F(ShippedContentTest, EachMissionListHasAButtonPerLevelOfItsMission) {
    const std::pair<int, const char*> lists[] = {{1, "MissionOneLevels"}, {2, "MissionTwoLevels"}};
    for (const auto& [mission, scene] : lists) {
        std::set<std::string> methods;
        collectMethods(readAsset(kAssets / "scenes" / (std::string(scene) + ".json")), methods);
        const int count = ironshift::levelsInMission(mission);
        // Without this a mission with no levels would pass, as the loop below would check nothing.
        EXPECT_GT(count, 0) << scene;
        // Places count from 1 within a mission, so three levels need OnBtnLevel1 to OnBtnLevel3.
        // Extra buttons do not fail the test.
        for (int place = 1; place <= count; ++place) {
            EXPECT_TRUE(methods.contains("OnBtnLevel" + std::to_string(place))) << scene << " place " << place;
        }
    }
}

TEST_F(ShippedContentTest, TheCityHoldsEnoughMovingTargetsInsideItsEdge) {
    // The two maxima are taken separately and may come from different levels, so the city has to
    // satisfy both at once.
    std::size_t mostCars = 0, mostTrucks = 0;
    for (const ironshift::LevelRow& row : ironshift::levels()) {
        mostCars = std::max(mostCars, static_cast<std::size_t>(row.cars));
        mostTrucks = std::max(mostTrucks, static_cast<std::size_t>(row.monsterTrucks));
    }
    ironshift::GlobalScripts::CurrLevelIndex = static_cast<int>(ironshift::levels().size()) - 1;
    ASSERT_TRUE(world.loadSceneNow("The City 1"));
    frames(2);
    const std::vector<ObjectRef> cars = world.findAllWithTag("TrafficCar");
    const std::vector<ObjectRef> trucks = world.findAllWithTag("tank");
    EXPECT_GE(cars.size(), mostCars + 5u) << "spares for misses";
    EXPECT_GE(trucks.size(), mostTrucks + 2u);
    // Runs parallel to `cars`: before[i] is where cars[i] stood, so neither list may be reordered.
    std::vector<glm::vec3> before;
    for (const ObjectRef& car : cars) before.push_back(car->transform().position());
    frames(120);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const glm::vec3 at = cars[i]->transform().position();
        // Straight-line distance over 120 frames, which are 2 s, so a car must average more than
        // 2.5 units a second and not end up back near its start.
        EXPECT_GT(glm::distance(at, before[i]), 5.0f) << cars[i]->name() << " drives";
        // The larger of the two offsets makes the edge a square around the origin: x = 270, z =
        // -275 gives 275 and passes, while z = -281 fails at any x.
        EXPECT_LT(std::max(std::abs(at.x), std::abs(at.z)), 280.0f) << cars[i]->name() << " stays inside the edge";
    }
    // Trucks are held to the edge but need not have moved.
    for (const ObjectRef& truck : trucks) {
        const glm::vec3 at = truck->transform().position();
        EXPECT_LT(std::max(std::abs(at.x), std::abs(at.z)), 280.0f) << truck->name();
    }
}

}  // namespace gametest
