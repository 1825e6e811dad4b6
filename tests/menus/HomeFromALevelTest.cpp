// Home from every level dialog, in the shipped scenes: the dialogs stop time and leave it
// stopped, the main menu starts it again before anything on it runs, and every screen after it
// runs on that time (buttons, the mission list's loading bar and its load ten seconds later).
#include <gtest/gtest.h>

#include "game/level/GameDialogs_KR38.h"
#include "game/state/GlobalScripts.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGameTest.h"

namespace {

using namespace iron;
using ironshift::GameDialogs_KR38;

struct Dialog {
    const char* name;
    void (*open)(GameDialogs_KR38&);
};

const Dialog kDialogs[] = {
    {"paused", [](GameDialogs_KR38& d) { d.Dia_Paused(true); }}, {"success", [](GameDialogs_KR38& d) { d.Dia_Success(); }},
    {"failed", [](GameDialogs_KR38& d) { d.Dia_Failed(); }},     {"timesup", [](GameDialogs_KR38& d) { d.Dia_TimesUp(); }},
    {"gameover", [](GameDialogs_KR38& d) { d.Dia_GameOver(); }},
};

class HomeFromALevelTest : public testsupport::HeadlessGameTest, public testing::WithParamInterface<Dialog> {
protected:
    HomeFromALevelTest() {
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
    }
    void press(const std::string& path) {
        ASSERT_TRUE(world.findByPath(path)) << path << " in " << world.activeSceneName();
        ASSERT_TRUE(world.findByPath(path)->getComponent<Button>()->press()) << path;
        frames(2);
    }
    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

TEST_P(HomeFromALevelTest, TheMenuStartsTimeAgainAndEveryScreenAfterItRunsOnIt) {
    ASSERT_TRUE(world.loadSceneNow("The City 1"));
    frames(2);
    GetParam().open(*world.findWithTag("MainCamera")->getComponent<GameDialogs_KR38>());
    frames(2);
    // The game-over dialog leaves the time scale as it was (a pause before it may have stopped
    // it); the others stop time.
    if (std::string(GetParam().name) != "gameover") {
        EXPECT_EQ(world.time().timeScale, 0.0f);
    }
    world.time().timeScale = 0.0f;

    press(std::string("/Canvas/") + GetParam().name + "/HomeButton");
    ASSERT_EQ(world.activeSceneName(), "MainMenu3");
    EXPECT_EQ(world.time().timeScale, 1.0f);

    press("/Canvas/play");
    press("/Canvas/Modes/Mode1");
    press("/Canvas/scroll/Mission1");
    ASSERT_EQ(world.activeSceneName(), "MissionOneLevels");
    press("/Canvas/Levels/Level1");
    seconds(1.0);
    EXPECT_NE(world.findByPath("/Canvas/loading/Percent")->getComponent<Text>()->text, "<size=35>0%</size>")
        << "the loading bar moves";
    seconds(9.0);
    EXPECT_EQ(world.activeSceneName(), "The City 1");
    EXPECT_EQ(ironshift::GlobalScripts::CurrLevelIndex, 0);
    EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, HomeFromALevelTest, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<Dialog>& info) { return std::string(info.param.name); });

}  // namespace
