// The shipped level and main-menu scenes, loaded with the real loader and registry and played for
// a few frames: every reference resolves, the level sets itself up and the dialog buttons work.
#include "GameFixture.h"

#include "game/level/GameDialogs_KR38.h"
#include "game/state/GlobalScripts.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace gametest {

using ironshift::GameDialogs_KR38;
using ironshift::GlobalScripts;

// Here the scenes come from the asset files and not from code. The loader reads the build order
// and becomes the world's scene source, after which a test loads a scene, runs frames and checks
// texts, objects and the log. Buttons are pressed through their real bindings, so a press can lead
// to another scene load in a following frame.
class SceneFilesTest : public GameTest {
protected:
    SceneFilesTest() {
        // The build order has to be read before a scene is loaded. EXPECT is used because the
        // ASSERT macros return from the function, which a constructor does not allow.
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
    }
    // The front() calls in the messages run only when a check has failed, so they never read from
    // an empty list.
    void expectNoErrors() {
        EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
        EXPECT_TRUE(logWith("MissingReference").empty()) << logWith("MissingReference").front();
    }
    std::string text(const std::string& path) { return world.findByPath(path)->getComponent<Text>()->text; }
    // A failed ASSERT leaves only this helper. The test that called it carries on with its next
    // line.
    void press(const std::string& path) { ASSERT_TRUE(world.findByPath(path)->getComponent<Button>()->press()) << path; }
    // Looked up on each call and not kept, because loading a scene replaces the camera object and
    // its component.
    GameDialogs_KR38& dialogs() { return *world.findWithTag("MainCamera")->getComponent<GameDialogs_KR38>(); }

    // Initialised before the constructor body runs, and shared with the world, which uses it for
    // the later loads made by the buttons.
    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

TEST_F(SceneFilesTest, LevelSceneSetsUpTheLevelAndItsButtonsWork) {
    // Mode 2 selects the third environment and sky, which is why "Env3" and "sky_mode3" are
    // expected below.
    store->setInt("LevelNum", 2);
    ASSERT_TRUE(world.loadSceneNow("The City 1")) << world.log().errors().back();
    // Long enough to pass the one-second point at which the car controls are hidden.
    frames(90);
    expectNoErrors();
    EXPECT_EQ(text("/Canvas/HUD/totalstatementtext"), "Shoot 1 MonsterTrucks");
    EXPECT_EQ(text("/Canvas/HUD/leveltext"), "Level 1");
    EXPECT_EQ(text("/Canvas/HUD/TotalCarstext"), "0/2");
    EXPECT_EQ(text("/Canvas/HUD/TotalMonstertext"), "0/1");
    EXPECT_TRUE(world.find("Env3"));
    EXPECT_EQ(world.sky().name, "sky_mode3");
    EXPECT_TRUE(world.findByPath("/Enemy1")->activeSelf());
    EXPECT_FALSE(world.findByPath("/Canvas/CarControls")->activeSelf()) << "hidden one second in";
    EXPECT_EQ(events().front(), "level_started_Level_Started_0");
    EXPECT_EQ(text("/Canvas/success/finalTime"), "Time recorded: 1 Sec");

    // Win, then Next: the scene reloads for the next level.
    store->setInt("Tank1", 1);
    // The level index is 0 and "Tank1" is 1, so this counts as a win on the newest level and the
    // counter moves to 2.
    ASSERT_TRUE(world.callMethod(dialogs(), "Dia_Success"));
    EXPECT_EQ(store->getInt("Tank1"), 2);
    press("/Canvas/success/NextButton");
    // The press only asks for the next scene. These frames let it load and run its set-up before
    // the texts are read.
    frames(2);
    expectNoErrors();
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
    EXPECT_EQ(text("/Canvas/HUD/leveltext"), "Level 2");
    // The new level must run at normal speed, whatever the dialog did to the time scale.
    EXPECT_EQ(world.time().timeScale, 1.0f);

    // Pause, then Home: the main menu loads and plays.
    ASSERT_TRUE(world.callMethod(dialogs(), "Dia_Paused", true));
    press("/Canvas/paused/HomeButton");
    frames(5);
    EXPECT_EQ(world.activeSceneName(), "MainMenu3");
    expectNoErrors();
}

TEST_F(SceneFilesTest, EveryDialogButtonIsBoundToAMethodOfTheDialogs) {
    ASSERT_TRUE(world.loadSceneNow("The City 1"));
    // Bindings are stored in the scene as component and method names. A renamed method or a moved
    // button would not stop the build, so the pairs are written out here.
    const std::pair<const char*, const char*> bindings[] = {
        {"/Canvas/success/NextButton", "Btn_Next"},          {"/Canvas/success/RestartButton", "Btn_Restart"},
        {"/Canvas/success/HomeButton", "Btn_Main"},          {"/Canvas/failed/RestartButton", "Btn_Restart"},
        {"/Canvas/failed/HomeButton", "Btn_Main"},           {"/Canvas/timesup/RestartButton", "Btn_Restart"},
        {"/Canvas/gameover/HomeButton", "Btn_Main"},         {"/Canvas/paused/ResumeButton", "Btn_Resume"},
        {"/Canvas/paused/RestartButton", "Btn_Restart"},     {"/Canvas/DiagetHealth/CrossButton", "cross"},
        {"/Canvas/DiagetHealth/AcceptButton", "GameResume"}, {"/Canvas/GetMoreNitros/CrossButton", "Nitrocross"},
        {"/Canvas/DirectionPanal/PlayButton", "PlayGame"},
    };
    for (const auto& [path, method] : bindings) {
        SCOPED_TRACE(path);
        const ObjectRef o = world.findByPath(path);
        // Later lines go through this object, so a wrong path ends the test here with the path in
        // the trace.
        ASSERT_TRUE(o);
        const auto& onClick = o->getComponent<Button>()->onClick;
        // Exactly one handler: with a second one, a single press would run two actions.
        ASSERT_EQ(onClick.size(), 1u);
        EXPECT_EQ(onClick[0].component, "GameDialogs_KR38");
        EXPECT_EQ(onClick[0].method, method);
        // The target must be the very camera object that carries the dialogs, not just one with a
        // component of the same name.
        EXPECT_EQ(onClick[0].target, world.findWithTag("MainCamera"));
    }
}

TEST_F(SceneFilesTest, MainMenuLoadsAndRuns) {
    ASSERT_TRUE(world.loadSceneNow("MainMenu3")) << world.log().errors().back();
    frames(10);
    expectNoErrors();
    // The position in the build order, counted from zero: the main menu is the second entry.
    EXPECT_EQ(world.activeSceneIndex(), 1);
}

}  // namespace gametest
