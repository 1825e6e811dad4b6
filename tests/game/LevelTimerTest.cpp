// The level timer: the table of level times, the minutes-and-seconds display, the time-up dialog
// once per level, and the pause button holding the countdown until Resume.
#include "DialogsFixture.h"

#include "game/level/TimeController.h"
#include "game/state/GlobalScripts.h"

namespace gametest {

using testsupport::kFrame;
using Names = std::vector<std::string>;

using ironshift::GlobalScripts;
using ironshift::TimeController;

// Puts a disabled timer beside the dialogs on the camera, so that pausing and running out of time
// act on the real dialogs component.
class LevelTimerTest : public DialogsTest {
protected:
    LevelTimerTest() {
        // A copy of the base callback, taken before it is replaced. Calling scenes->build from
        // inside the new callback would make it call itself.
        auto level = scenes->build;
        scenes->build = [this, level](World& w, int index) {
            level(w, index);
            if (index == kLevelSceneIndex) addTimer();
        };
        // The base constructor's load ran without the timer, so the scene is built again with it.
        world.loadSceneNow(kLevelSceneIndex);
    }

    void addTimer() {
        ObjectRef cam = world.findWithTag("MainCamera");
        TimeController& t = *cam->addComponent<TimeController>();
        t.timeTM = world.findByPath("/timebg")->addComponent<Text>();
        t.buttonPaused = world.findByPath("/btn_Paused");
        t.GameControls = world.findByPath("/GameControls");
        t.zoomSprite = world.findByPath("/zoomSprite");
        // Disabled in the scene; the level start enables it.
        t.setEnabled(false);
    }

    TimeController& timer() { return *world.findWithTag("MainCamera")->getComponent<TimeController>(); }
    std::string shownTime() { return timer().timeTM->text; }
    float left() { return field<float>(timer(), "timeToCompleteLevel"); }
    // The index is set before the timer starts, because the start takes the level's time from it.
    // The events of the load are dropped at the end, so tests see just what follows.
    void startLevel(int index) {
        GlobalScripts::CurrLevelIndex = index;
        world.loadSceneNow(kLevelSceneIndex);
        timer().setEnabled(true);
        newEvents();
    }
};

// The table covers indexes 0 to 12. Index 5, for example, shows 07:10, which is 7 * 60 + 10 = 430
// s.
TEST_F(LevelTimerTest, EachLevelIndexStartsWithItsTimeFromTheTable) {
    const char* expected[13] = {"08:00", "07:40", "07:50", "08:20", "08:30", "07:10", "06:50",
                                "07:40", "08:20", "08:30", "06:40", "06:40", "06:40"};
    for (int index = 0; index < 13; ++index) {
        startLevel(index);
        frames();
        EXPECT_EQ(shownTime(), expected[index]) << "level index " << index;
    }
}

// The first frame already takes 1/60 s off but still shows the full time. In the second, a value
// just under 480 s is cut to 479, shown as 07:59.
TEST_F(LevelTimerTest, FirstFrameShowsTheFullTimeAndTheSecondTruncates) {
    startLevel(0);
    EXPECT_FALSE(world.findWithTag("MainCamera")->getComponent<AudioSource>()->loop) << "not started yet";
    frames();
    EXPECT_EQ(shownTime(), "08:00");
    EXPECT_TRUE(world.findWithTag("MainCamera")->getComponent<AudioSource>()->loop);
    frames();
    EXPECT_EQ(shownTime(), "07:59");
    EXPECT_NEAR(left(), 480.0f - 2 * kFrame, 1e-3f);
}

TEST_F(LevelTimerTest, DisplayOfMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Seconds are cut, not rounded, so 59.5 gives 00:59. 510 s are 8 whole minutes and 30 s, and a
    // value just below zero shows 00:00 without a minus sign.
    for (const Case& c : {Case{65.0f, "01:05"}, Case{60.0f, "01:00"}, Case{59.5f, "00:59"}, Case{9.0f, "00:09"},
                          Case{10.0f, "00:10"}, Case{510.0f, "08:30"}, Case{0.4f, "00:00"}, Case{-0.01f, "00:00"}}) {
        EXPECT_EQ(TimeController::display(c.seconds), c.shown) << c.seconds;
    }
}

TEST_F(LevelTimerTest, TimeUpOpensOnceInTheFrameTheTimeRunsOut) {
    startLevel(5);
    frames();
    newEvents();
    // 430 s are 25,800 frames of 1/60 s; stop at the last one that still has time left.
    while (left() - kFrame >= 0.0f) frames();
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_FALSE(shown("timesup"));
    // The loop ended with less than one frame of time left, so this frame takes the countdown
    // below zero.
    frames();
    EXPECT_EQ(shownTime(), "00:00");
    EXPECT_LT(left(), 0.0f);
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_TRUE(shown("timesup"));
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(newEvents(), Names{"level_started_GamePlay_TimeUp_5"});

    // The countdown has stopped for good and the dialog is not asked for again, even with time
    // running once more.
    world.time().timeScale = 1.0f;
    // With the scale at 1 and the pause flag cleared, neither of them can be what holds the
    // countdown now.
    TimeController::isGamePaused = false;
    const float stoppedAt = left();
    frames(30);
    EXPECT_EQ(left(), stoppedAt);
    EXPECT_TRUE(newEvents().empty());
}

TEST_F(LevelTimerTest, PauseHoldsTheCountdownUntilResume) {
    startLevel(0);
    frames(30);
    EXPECT_EQ(shownTime(), "07:59");
    // Both holds, the stopped time scale and the pause flag, are measured against this value.
    const float before = left();
    newEvents();
    timer().Pasue();
    // A single event, although the pause goes from the timer on to the dialogs component.
    EXPECT_EQ(newEvents(), Names{"level_started_GamePlay_Pause_0"});
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_TRUE(shown("paused"));
    EXPECT_EQ(shownFlags({"btn_Paused", "GameControls", "zoomSprite", "timebg", "vehiclecanvas"}), std::vector<bool>(5, false));
    EXPECT_EQ(timeScale(), 0.0f);

    frames(120);
    EXPECT_EQ(left(), before);
    EXPECT_EQ(shownTime(), "07:59");

    // Even with time running, the held flag alone stops the countdown.
    world.time().timeScale = 1.0f;
    frames(30);
    EXPECT_EQ(left(), before);

    dialogs().Btn_Resume();
    frames(60);
    // The 60 frames after the resume take one second off, so nothing was lost during the 150
    // frames of the pause.
    EXPECT_NEAR(left(), before - 1.0f, 1e-3f);
}

TEST_F(LevelTimerTest, PauseWithoutAZoomControlStillStopsTime) {
    startLevel(0);
    frames();
    // A level may have no zoom control. The empty reference must not cut Pasue short before time
    // is stopped and the flag is set.
    timer().zoomSprite = {};
    timer().Pasue();
    EXPECT_TRUE(logWith("MissingReference").empty());
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(TimeController::isGamePaused);
}

TEST_F(LevelTimerTest, CountsDownOnScaledTime) {
    startLevel(0);
    frames();
    world.time().timeScale = 2.0f;
    frames(60);
    // One frame at normal speed takes 1/60 s, then 60 frames at double speed take 2 s, which
    // leaves about 477.98 s.
    EXPECT_NEAR(left(), 480.0f - kFrame - 2.0f, 1e-3f);
}

// After 120 frames about 478 s are left. Enabling the timer again must go on from there and not
// from 480.
TEST_F(LevelTimerTest, StartsOnlyOnItsFirstEnable) {
    startLevel(0);
    frames(120);
    const float running = left();
    timer().setEnabled(false);
    timer().setEnabled(true);
    frames();
    EXPECT_NEAR(left(), running - kFrame, 1e-3f);
}

// Index 13 is one past the last entry. The timer logs it and starts without any time, so the
// time-up dialog opens in the first frame.
TEST_F(LevelTimerTest, ALevelIndexOutsideTheTableGivesNoTime) {
    startLevel(13);
    frames();
    EXPECT_TRUE(logHas("TimeController: no level time for level index 13"));
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_TRUE(shown("timesup"));
}

}  // namespace gametest
