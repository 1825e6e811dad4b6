// The level start components: Start_game at once when the scene starts, the mission dialog's
// start button, both in one scene, and the pop-up panel.
#include "DialogsFixture.h"

#include "game/level/PopUp.h"
#include "game/level/Start_game.h"
#include "game/level/TimeController.h"
#include "game/level/startmission_KR38.h"
#include "game/player/SmoothFollow.h"
#include "platform/ui/Button.h"

namespace gametest {

using testsupport::kFrame;
using Names = std::vector<std::string>;

using ironshift::PopUp;
using ironshift::SmoothFollow;
using ironshift::Start_game;
using ironshift::startmission_KR38;
using ironshift::TimeController;

// Adds the camera follow, the level timer and, on request, either start component to the dialogs
// scene. The two flags are read while the scene is being built, so a test sets them before it
// calls load(); the load made by the base constructor contains none of these parts.
class LevelStartTest : public DialogsTest {
protected:
    // Which start components the level scene carries.
    bool withStartGame = false;
    bool withMission = false;

    void load(int buildIndex = kLevelSceneIndex) {
        // Replaces the base callback, which builds the level at index 6 alone. This one builds it
        // at whatever index is loaded, as the objective test needs.
        scenes->build = [this](World&, int index) {
            buildLevel();
            addStartParts(index);
        };
        world.loadSceneNow(buildIndex);
    }

    // Must follow buildLevel(), since it looks up the camera, the pause button and the controls by
    // tag or path.
    void addStartParts(int) {
        ObjectRef cam = world.findWithTag("MainCamera");
        auto follow = cam->addComponent<SmoothFollow>();
        // The follow and the timer both begin disabled, so finding them enabled later shows that a
        // start component switched them on.
        follow->setEnabled(false);
        follow->playercam = object("CamRobot");
        TimeController& timer = *cam->addComponent<TimeController>();
        timer.timeTM = object("timeTM")->addComponent<Text>();
        timer.buttonPaused = world.findByPath("/btn_Paused");
        timer.GameControls = world.findByPath("/GameControls");
        timer.setEnabled(false);
        // The controls wait for the start.
        world.findByPath("/btn_Paused")->setActive(false);
        world.findByPath("/timebg")->setActive(false);
        object("StartView");
        object("MissionView");
        if (withStartGame) {
            Start_game& s = *object("StartGame")->addComponent<Start_game>();
            s.maincam = world.findByPath("/StartView");
            s.statementtxt = object("Objective")->addComponent<Text>();
            s.statementtxt->text = "as the scene set it";
        }
        if (withMission) {
            ObjectRef dialog = object("DialogMission2");
            // A child of the dialog, hence the path /DialogMission2/StartButton, and hiding the
            // dialog takes the button with it.
            ObjectRef start = object("StartButton", true, dialog);
            // The start click is played from the button's own source, so clicks(), which reads the
            // camera's, does not count it.
            start->addComponent<AudioSource>();
            startmission_KR38& m = *start->addComponent<startmission_KR38>();
            m.missionDialoge = dialog;
            m.maincam = world.findByPath("/MissionView");
            m.btnsound = AudioClip{"click"};
            auto button = start->addComponent<Button>();
            // Bound by type and method name as a scene would do it, so a press goes through the
            // same lookup as in play.
            button->onClick.push_back(MethodBinding{start, "startmission_KR38", "StartMission", {}});
        }
    }

    SmoothFollow& follow() { return *world.findWithTag("MainCamera")->getComponent<SmoothFollow>(); }
    TimeController& timer() { return *world.findWithTag("MainCamera")->getComponent<TimeController>(); }
    float left() { return field<float>(timer(), "timeToCompleteLevel"); }
    // ASSERT_TRUE returns from the enclosing function and therefore needs one that returns void.
    void pressStart() { ASSERT_TRUE(world.findByPath("/DialogMission2/StartButton")->getComponent<Button>()->press()); }
};

// One frame is enough for the whole start. The level index is 0, whose time is 480 s, hence 08:00.
TEST_F(LevelStartTest, StartGameBeginsPlayAtOnceAndSwitchesItselfOff) {
    withStartGame = true;
    load();
    frames();
    EXPECT_TRUE(timer().enabled());
    EXPECT_EQ(timer().timeTM->text, "08:00") << "the countdown started in the same frame";
    EXPECT_TRUE(follow().enabled());
    EXPECT_EQ(follow().target, world.findByPath("/StartView"));
    EXPECT_FLOAT_EQ(follow().distance, 27.5f);
    EXPECT_FLOAT_EQ(follow().height, 10.0f);
    EXPECT_EQ(shownFlags({"btn_Paused", "timebg", "GameControls"}), std::vector<bool>(3, true));
    // The object hides itself after the start, so it does not begin play a second time.
    EXPECT_FALSE(shown("StartGame"));
    EXPECT_EQ(world.findByPath("/Objective")->getComponent<Text>()->text, "Plant the bomb on the Bridge");
}

// Indexes 2 to 4 share one line, 5 and 6 have their own, and the neighbours 1 and 7 leave the text
// set by the scene untouched.
TEST_F(LevelStartTest, StartGameObjectiveLineFollowsTheBuildIndex) {
    withStartGame = true;
    const std::pair<int, const char*> cases[] = {{2, "Go Fight with Gangster"},
                                                 {3, "Go Fight with Gangster"},
                                                 {4, "Go Fight with Gangster"},
                                                 {5, "Plant the bomb on the Army Jeep"},
                                                 {6, "Plant the bomb on the Bridge"},
                                                 {7, "as the scene set it"},
                                                 {1, "as the scene set it"}};
    // The fake list ends at index 6, so an eighth name is added to give index 7 a scene.
    scenes->names.push_back("Extra Level");
    for (const auto& [index, line] : cases) {
        load(index);
        frames();
        EXPECT_EQ(world.findByPath("/Objective")->getComponent<Text>()->text, line) << "build index " << index;
    }
}

// Same effects as Start_game but with the view further away: distance 35 instead of 27.5 and
// height 14 instead of 10.
TEST_F(LevelStartTest, MissionStartButtonBeginsPlayWhenPressed) {
    withMission = true;
    load();
    frames(30);
    EXPECT_FALSE(timer().enabled()) << "the countdown waits for the start button";
    EXPECT_FALSE(shown("btn_Paused"));
    // Set by hand, so that the check after the press shows that starting the mission does not
    // clear it.
    startmission_KR38::again = true;

    pressStart();
    EXPECT_EQ(world.findByPath("/DialogMission2/StartButton")->getComponent<AudioSource>()->oneShotCount(AudioClip{"click"}), 1);
    EXPECT_FALSE(shown("DialogMission2"));
    EXPECT_TRUE(timer().enabled());
    EXPECT_TRUE(follow().enabled());
    EXPECT_EQ(follow().target, world.findByPath("/MissionView"));
    EXPECT_FLOAT_EQ(follow().distance, 35.0f);
    EXPECT_FLOAT_EQ(follow().height, 14.0f);
    EXPECT_EQ(shownFlags({"btn_Paused", "timebg", "GameControls"}), std::vector<bool>(3, true));
    EXPECT_TRUE(startmission_KR38::again) << "the back key stays shut until the first Resume";

    frames();
    EXPECT_EQ(timer().timeTM->text, "08:00");
    frames(60);
    // Taken about a second into the countdown, so a restart at 480 s would be clearly different
    // from going on.
    const float running = left();
    // A second start does not restart the countdown.
    world.findByPath("/DialogMission2")->setActive(true);
    pressStart();
    frames();
    // Exactly one frame is missing, so the second press neither reset the time nor took any extra.
    EXPECT_NEAR(left(), running - kFrame, 1e-3f);
}

// Start_game acts in the first frame, and its camera values hold until the button is pressed and
// overwrites them. The timer is already enabled by then, so the press leaves the countdown as it
// is.
TEST_F(LevelStartTest, BothComponentsInOneSceneTheButtonHasTheLastWord) {
    withStartGame = true;
    withMission = true;
    load();
    frames();
    EXPECT_FLOAT_EQ(follow().distance, 27.5f);
    EXPECT_FLOAT_EQ(follow().height, 10.0f);
    EXPECT_EQ(follow().target, world.findByPath("/StartView"));
    frames(60);
    const float running = left();
    pressStart();
    frames();
    EXPECT_FLOAT_EQ(follow().distance, 35.0f);
    EXPECT_FLOAT_EQ(follow().height, 14.0f);
    EXPECT_EQ(follow().target, world.findByPath("/MissionView"));
    EXPECT_NEAR(left(), running - kFrame, 1e-3f) << "the countdown Start_game began goes on";
}

TEST_F(LevelStartTest, PopUpShowsItsPanelOnEveryEnable) {
    ObjectRef panel = object("panel", false);
    // Created inactive, so that the panel, the text and the message can be assigned before the
    // first enable uses them.
    PopUp& pop = *object("popup", false)->addComponent<PopUp>();
    pop.pop_up_panel = panel;
    pop.text_to_show = "Helicopter and plane open from level 6";
    pop.pop_up_text = object("message")->addComponent<Text>();
    // Activating the object counts as an enable, just as switching the component on does further
    // down.
    pop.object().setActive(true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(pop.pop_up_text->text, "Helicopter and plane open from level 6");

    panel->setActive(false);
    pop.pop_up_text->text.clear();
    pop.setEnabled(false);
    frames();
    EXPECT_FALSE(panel->activeSelf()) << "the pop-up never hides the panel itself, nor shows it while disabled";
    // The panel was hidden and the message emptied by hand, so both checks below need the pop-up
    // to do its work again.
    pop.setEnabled(true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(pop.pop_up_text->text, "Helicopter and plane open from level 6");
}

}  // namespace gametest
