// --demo plays the shipped game headless: from the launch scene through the menus into Level 1,
// and Level 10 on its own, each won before its countdown runs out.
#include "GameFixture.h"

#include "game/demo/DemoPilot.h"
#include "game/level/TimeController.h"
#include "game/state/GlobalScripts.h"
#include "platform/scene/SceneLoader.h"

namespace gametest {

class DemoWinsTest : public GameTest {
protected:
    DemoWinsTest() {
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
        ironshift::startDemo(world);
    }
    // Plays until the success dialog shows or `limit` seconds of frames have gone by.
    bool playUntilWon(double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60.0); ++i) {
            frames();
            const ObjectRef success = world.findByPath("/Canvas/success");
            if (world.activeSceneName() == "The City 1" && success && success->activeInHierarchy()) return true;
        }
        return false;
    }
    float timeLeft() {
        return field<float>(*world.findWithTag("MainCamera")->getComponent<ironshift::TimeController>(), "timeToCompleteLevel");
    }
    void expectClean() {
        EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
        EXPECT_TRUE(logWith("MissingReference").empty()) << logWith("MissingReference").front();
    }

    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

TEST_F(DemoWinsTest, FromTheLaunchSceneThroughTheMenusToLevelOneWon) {
    ASSERT_TRUE(world.loadSceneNow("Launch"));
    // The menus take about half a minute to show and leave; Level 1 gives 480 s.
    ASSERT_TRUE(playUntilWon(60 + 480)) << "the demo did not win Level 1";
    EXPECT_EQ(ironshift::GlobalScripts::CurrLevelIndex, 0);
    EXPECT_EQ(store->getInt("LevelNum"), 0) << "the first mode on screen, Day, makes the first impression";
    EXPECT_GT(timeLeft(), 0.0f);
    RecordProperty("seconds_left", std::to_string(timeLeft()));
    EXPECT_TRUE(logHas("Demo: presses OnBtnLevel1 in MissionOneLevels"));
    EXPECT_EQ(logCount("Demo: presses OnBtnLevel1 in MissionOneLevels"), 1) << "pressed once, not again while loading";
    EXPECT_EQ(store->getInt("Tank1"), 2) << "winning the newest level opens the next";
    expectClean();
}

TEST_F(DemoWinsTest, LevelTenWonWithinItsTime) {
    ironshift::GlobalScripts::CurrLevelIndex = 9;  // 15 cars and 7 monster trucks in 510 s
    store->setInt("LevelNum", 3);
    ASSERT_TRUE(world.loadSceneNow("The City 1"));
    ASSERT_TRUE(playUntilWon(510)) << "the demo did not win Level 10";
    EXPECT_GT(timeLeft(), 0.0f);
    RecordProperty("seconds_left", std::to_string(timeLeft()));
    expectClean();
}

}  // namespace gametest
