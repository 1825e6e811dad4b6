// The level dialogs: each dialog's order of effects on time, the shared flags, the events, what is
// shown and hidden, and the buttons that leave a dialog.
#include "DialogsFixture.h"

#include "game/level/TimeController.h"
#include "game/level/startmission_KR38.h"
#include "game/state/GlobalScripts.h"

namespace gametest {

using ironshift::GlobalScripts;
using ironshift::startmission_KR38;
using ironshift::TimeController;

using Names = std::vector<std::string>;

// The event name ends in the current level index, here 3. Time is stopped before the load, so a
// scale of 1 afterwards must come from the component's start and not from the default.
TEST_F(DialogsTest, StartRecordsLevelStartedAndLetsTimeRun) {
    GlobalScripts::CurrLevelIndex = 3;
    world.time().timeScale = 0.0f;
    world.loadSceneNow(kLevelSceneIndex);
    // Drops whatever has been recorded so far, so that the next check sees just the event of the
    // first frame.
    newEvents();
    frames();
    EXPECT_EQ(newEvents(), Names{"level_started_Level_Started_3"});
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(field<bool>(dialogs(), "diaCalled"));
}

// The level index is still 0 from program start, hence the 0 at the end of the event name.
TEST_F(DialogsTest, PauseDialogStopsTimeAndClearsTheControls) {
    frames();
    newEvents();
    dialogs().Dia_Paused(true);
    EXPECT_EQ(newEvents(), Names{"level_started_GamePlay_Pause_0"});
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(startmission_KR38::again);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(shown("paused"));
    // The vehicle controls are shown with the dialog and hidden again by ClearUI.
    EXPECT_EQ(shownFlags({"vehiclecanvas", "timebg", "GameControls", "btn_Paused"}), std::vector<bool>(4, false));
    EXPECT_FALSE(TimeController::isGamePaused) << "the timer's own pause sets that flag";
}

// Dia_Paused leaves isGamePaused false, so the test sets it by hand; finding it false afterwards
// then shows that Btn_Resume clears it.
TEST_F(DialogsTest, ResumeRecordsResumeThenPauseClicksTwiceAndRestoresPlay) {
    frames();
    dialogs().Dia_Paused(true);
    TimeController::isGamePaused = true;
    newEvents();
    // Opening the pause dialog has already clicked once, so the clicks of the resume are taken as
    // a difference.
    const int clicksBefore = clicks();
    dialogs().Btn_Resume();
    EXPECT_EQ(newEvents(), (Names{"level_started_GamePlay_Resume_0", "level_started_GamePlay_Pause_0"}));
    EXPECT_EQ(clicks() - clicksBefore, 2);
    EXPECT_FALSE(shown("paused"));
    EXPECT_FALSE(shown("vehiclecanvas")) << "resume does not bring the vehicle controls back";
    EXPECT_EQ(shownFlags({"btn_Paused", "timebg", "GameControls"}), std::vector<bool>(3, true));
    EXPECT_FALSE(TimeController::isGamePaused);
    EXPECT_FALSE(startmission_KR38::again);
    EXPECT_EQ(timeScale(), 1.0f);
    ASSERT_FALSE(sound().requests().empty());
    // The last request has to be the music's Play, which places it after the one-shot clicks of
    // the same resume.
    EXPECT_EQ(sound().requests().back().kind, AudioSource::Request::Kind::Play) << "the level music starts again";
    EXPECT_TRUE(sound().isPlaying());
}

// Tank1 counts levels from one while the index counts from zero. Index 2 is level 3, the newest
// open one when Tank1 is 3, so winning it raises Tank1 to 4.
TEST_F(DialogsTest, SuccessOpensOnceStopsTimeAndUnlocksTheNextLevel) {
    GlobalScripts::CurrLevelIndex = 2;
    store->setInt("Tank1", 3);
    frames();
    newEvents();
    dialogs().Dia_Success();
    EXPECT_EQ(newEvents(), Names{"level_started_GP_Success_2"});
    EXPECT_TRUE(field<bool>(dialogs(), "diaCalled"));
    EXPECT_TRUE(startmission_KR38::again);
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_EQ(sound().oneShotCount(AudioClip{"level_complete"}), 1);
    EXPECT_TRUE(shown("success"));
    EXPECT_EQ(shownFlags({"GameControls", "btn_Paused", "timebg", "vehiclecanvas"}), std::vector<bool>(4, false));
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(store->getInt("Tank1"), 4);

    // A second success only records its event again.
    store->setInt("Tank1", 3);
    // Tank1 is back at 3, so an unlock that ran again would raise it to 4. It stays at 3 because
    // diaCalled is already set.
    dialogs().Dia_Success();
    EXPECT_EQ(newEvents(), Names{"level_started_GP_Success_2"});
    EXPECT_EQ(store->getInt("Tank1"), 3);
    EXPECT_EQ(sound().oneShotCount(AudioClip{"level_complete"}), 1);
}

// Success and failure share the diaCalled guard, so whichever comes first decides the level. The
// event is recorded before the guard takes effect, which is why it still appears.
TEST_F(DialogsTest, FailureAfterSuccessOnlyRecordsItsEvent) {
    frames();
    dialogs().Dia_Success();
    newEvents();
    dialogs().Dia_Failed();
    EXPECT_EQ(newEvents(), Names{"level_started_GamePlay_Fail_0"});
    EXPECT_FALSE(shown("failed"));
    EXPECT_EQ(sound().oneShotCount(AudioClip{"level_fail"}), 0);
}

TEST_F(DialogsTest, FailureOpensOnceWithItsSoundAndStopsTime) {
    frames();
    newEvents();
    dialogs().Dia_Failed();
    EXPECT_EQ(newEvents(), Names{"level_started_GamePlay_Fail_0"});
    EXPECT_TRUE(field<bool>(dialogs(), "diaCalled"));
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_TRUE(startmission_KR38::again);
    EXPECT_EQ(sound().oneShotCount(AudioClip{"level_fail"}), 1);
    EXPECT_TRUE(shown("failed"));
    EXPECT_EQ(shownFlags({"timebg", "GameControls", "btn_Paused"}), std::vector<bool>(3, false));
    EXPECT_EQ(timeScale(), 0.0f);

    // Hidden by hand, so that a second call that reopened the dialog would show up in the flag.
    dialogs().failed->setActive(false);
    dialogs().Dia_Failed();
    EXPECT_EQ(newEvents(), Names{"level_started_GamePlay_Fail_0"});
    EXPECT_FALSE(shown("failed")) << "the second failure changes nothing else";
    EXPECT_EQ(sound().oneShotCount(AudioClip{"level_fail"}), 1);
    // The guard holds in the other direction too: once the level has failed, a success does not
    // open its dialog.
    dialogs().Dia_Success();
    EXPECT_FALSE(shown("success"));
}

// The routine's delay of 30 s is far longer than the test runs, so a count of zero after
// Dia_TimesUp means the routine was stopped, not that it finished.
TEST_F(DialogsTest, TimesUpStopsRoutinesAndIgnoresTheLevelEndGuard) {
    frames();
    dialogs().startRoutine(dialogs().TimeNormilization(30.0f));
    ASSERT_EQ(world.runningRoutines(), 1u);
    newEvents();
    dialogs().Dia_TimesUp();
    EXPECT_EQ(world.runningRoutines(), 0u);
    EXPECT_EQ(newEvents(), Names{"level_started_GamePlay_TimeUp_0"});
    EXPECT_TRUE(startmission_KR38::again);
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_EQ(sound().oneShotCount(AudioClip{"level_fail"}), 1);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(shown("timesup"));
    EXPECT_EQ(shownFlags({"GameControls", "timebg", "btn_Paused", "vehiclecanvas"}), std::vector<bool>(4, false));
    // Unlike success and failure, running out of time leaves the guard unset.
    EXPECT_FALSE(field<bool>(dialogs(), "diaCalled"));
}

// Differs from Dia_Failed in three ways that a change must keep apart: time goes on, no sound is
// requested and diaCalled stays false.
TEST_F(DialogsTest, GameOverKeepsTimeRunningAndPlaysNothing) {
    frames();
    newEvents();
    // Counts sound requests of every kind, so a click or a music restart would be noticed as well
    // as the failure sound.
    const std::size_t requests = sound().requests().size();
    dialogs().Dia_GameOver();
    // The same event name as Dia_Failed records, so the events alone do not tell the two dialogs
    // apart.
    EXPECT_EQ(newEvents(), Names{"level_started_GamePlay_Fail_0"});
    EXPECT_TRUE(startmission_KR38::again);
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_TRUE(shown("gameover"));
    EXPECT_EQ(shownFlags({"btn_Paused", "GameControls", "timebg", "vehiclecanvas"}), std::vector<bool>(4, false));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(sound().requests().size(), requests);
    EXPECT_FALSE(field<bool>(dialogs(), "diaCalled"));
}

// The flag `again` is the gate. While it is true the back key just clicks; Btn_Resume clears it,
// and opening a dialog sets it again.
TEST_F(DialogsTest, BackKeyPausesOnlyAfterAResume) {
    frames();
    newEvents();
    // At program start `again` is true: the back key only clicks.
    world.input().tapKey(Key::Escape);
    frames();
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(newEvents().empty());
    EXPECT_EQ(timeScale(), 1.0f);

    // Paused with the on-screen button and resumed: now the back key pauses.
    dialogs().Dia_Paused(true);
    // Clears `again`, which is what lets the next key press open the dialog.
    dialogs().Btn_Resume();
    newEvents();
    world.input().tapKey(Key::Back);
    frames();
    EXPECT_EQ(newEvents(), Names{"level_started_GamePlay_Pause_0"});
    // The back key sets this flag, whereas a direct call of Dia_Paused(true) leaves it false.
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_TRUE(startmission_KR38::again);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(shown("paused"));
    EXPECT_EQ(shownFlags({"btn_Paused", "GameControls", "timebg"}), std::vector<bool>(3, false));

    // During the dialog the back key only clicks.
    const int before = clicks();
    world.input().tapKey(Key::Escape);
    frames();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(newEvents().empty());
}

// 61 frames are about 1.017 s, one frame past the full second, so the truncated count is 1
// whatever small rounding the sum carries. After the resume, 60 more frames bring it to about
// 2.017 s, shown as 2.
TEST_F(DialogsTest, ElapsedTimeCountsOnlyWhileTimeRuns) {
    frames(61);
    EXPECT_EQ(dialogs().finalTime->text, "Time recorded: 1 Sec");
    EXPECT_EQ(field<int>(dialogs(), "timeGame"), 1);
    dialogs().Dia_Paused(true);
    // Ten seconds' worth of frames at a time scale of 0 must add nothing.
    frames(600);
    EXPECT_EQ(dialogs().finalTime->text, "Time recorded: 1 Sec");
    const float stopped = field<float>(dialogs(), "mtime");
    dialogs().Btn_Resume();
    frames(60);
    EXPECT_NEAR(field<float>(dialogs(), "mtime"), stopped + 1.0f, 1e-3f);
    EXPECT_EQ(dialogs().finalTime->text, "Time recorded: 2 Sec");
}

// From 7 the index goes to 8, but from 8 it goes back to 0, and so does 9. The event carries the
// index that was left: from 8 it reads Next_8, and the reloaded level then records
// Level_Started_0.
TEST_F(DialogsTest, NextAdvancesTheLevelAndWrapsAfterIndexEight) {
    struct Case {
        int from;
        int to;
    };
    for (const Case k : {Case{0, 1}, Case{3, 4}, Case{7, 8}, Case{8, 0}, Case{9, 0}}) {
        SCOPED_TRACE("from " + std::to_string(k.from));
        GlobalScripts::CurrLevelIndex = k.from;
        // Each case needs a fresh component, since diaCalled from the case before would keep
        // Dia_Success from opening.
        world.loadSceneNow(kLevelSceneIndex);
        frames();
        dialogs().Dia_Success();
        newEvents();
        // Forgets the load made for this case, so that the list holds just the one Btn_Next asks
        // for.
        scenes->loads.clear();
        dialogs().Btn_Next();
        EXPECT_EQ(newEvents(), Names{"level_started_GamePlay_Next_" + std::to_string(k.from)});
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, k.to);
        EXPECT_EQ(timeScale(), 0.0f) << "time stays stopped until the reloaded level starts";
        // Btn_Next only requests the load, and this frame carries it out. By the end of the
        // following frame the new component has started, let time run and recorded its event.
        frames();
        EXPECT_EQ(scenes->loads, std::vector<int>{kLevelSceneIndex});
        frames();
        EXPECT_EQ(timeScale(), 1.0f);
        EXPECT_EQ(newEvents(), Names{"level_started_Level_Started_" + std::to_string(k.to)});
        EXPECT_FALSE(field<bool>(dialogs(), "diaCalled"));
    }
}

// In contrast to Btn_Next, time runs again at once, before the level has been reloaded.
TEST_F(DialogsTest, RestartKeepsTheLevelAndLetsTimeRun) {
    GlobalScripts::CurrLevelIndex = 4;
    frames();
    dialogs().Dia_Failed();
    newEvents();
    dialogs().Btn_Restart();
    EXPECT_EQ(newEvents(), Names{"level_started_GamePlay_Restart_4"});
    EXPECT_EQ(timeScale(), 1.0f);
    // Cleared after the button was pressed, yet the load is still found below, because it takes
    // place in the next frame.
    scenes->loads.clear();
    frames();
    EXPECT_EQ(scenes->loads, std::vector<int>{kLevelSceneIndex});
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 4);
}

// Pausing and resuming first brings `again` to false, so the true value at the end was set on the
// way out and is not left over from program start.
TEST_F(DialogsTest, HomeLoadsTheMainMenuAndLeavesBackKeyLocked) {
    frames();
    dialogs().Dia_Paused(true);
    dialogs().Btn_Resume();
    dialogs().Dia_Success();
    newEvents();
    scenes->loads.clear();
    dialogs().Btn_Main();
    EXPECT_EQ(newEvents(), Names{"level_started_GamePlay_Home_0"});
    EXPECT_EQ(timeScale(), 0.0f) << "the main menu lets time run";
    frames();
    // Index 1 is MainMenu3 in the fake scene list. Nothing is built for it, so only statics and
    // services can be read from here on.
    EXPECT_EQ(scenes->loads, std::vector<int>{1});
    EXPECT_TRUE(startmission_KR38::again);
}

// ClearUI hides the controls first, so that finding them shown after Nitrocross proves it restored
// them. The vehicle controls stay hidden, as they do after Btn_Resume.
TEST_F(DialogsTest, OfferDialogsAndTheMissionDialog) {
    frames();
    dialogs().ClearUI();
    dialogs().GetMoreNitros->setActive(true);
    dialogs().zoomSprite->setActive(false);
    dialogs().Nitrocross();
    EXPECT_EQ(clicks(), 2) << "its own click and GameResume's";
    EXPECT_EQ(shownFlags({"GetMoreNitros", "DiagetHealth"}), std::vector<bool>(2, false));
    EXPECT_EQ(shownFlags({"btn_Paused", "timebg", "GameControls", "zoomSprite"}), std::vector<bool>(4, true));
    EXPECT_FALSE(shown("vehiclecanvas"));
    EXPECT_EQ(timeScale(), 1.0f);

    newEvents();
    dialogs().DiagetHealth->setActive(true);
    // Declining this offer fails the level: cross() has the effects of Dia_Failed, which opens
    // here because nothing has set diaCalled before.
    dialogs().cross();
    EXPECT_FALSE(shown("DiagetHealth"));
    EXPECT_TRUE(shown("failed"));
    EXPECT_EQ(newEvents(), Names{"level_started_GamePlay_Fail_0"});

    dialogs().PlayGame();
    EXPECT_FALSE(shown("DirectionPanal"));
    EXPECT_TRUE(shown("DialogMission"));
}

// The camera is disabled and time stopped beforehand, so each of the three effects has to come
// from the routine.
TEST_F(DialogsTest, TimeNormilizationShowsCameraAndControlsAfterItsDelay) {
    frames();
    dialogs().ClearUI();
    world.findWithTag("MainCamera")->getComponent<Camera>()->setEnabled(false);
    world.time().timeScale = 0.0f;
    dialogs().startRoutine(dialogs().TimeNormilization(1.0f));
    // Checked before any frame has run: the part of the routine ahead of its wait is executed by
    // startRoutine itself.
    EXPECT_EQ(timeScale(), 1.0f);
    frames(30);
    EXPECT_FALSE(shown("GameControls"));
    // 30 + 32 frames make 62, about 1.03 s, two frames beyond the delay of 1 s.
    frames(32);
    EXPECT_TRUE(world.findWithTag("MainCamera")->getComponent<Camera>()->enabled());
    EXPECT_EQ(shownFlags({"btn_Paused", "timebg", "GameControls"}), std::vector<bool>(3, true));
}

// Buttons find their methods through strings, so renaming one of these without its registration
// would break the binding. The three calls cover a bool, no argument and a float.
TEST_F(DialogsTest, ButtonsReachTheDialogsByName) {
    frames();
    ASSERT_TRUE(world.callMethod(dialogs(), "Dia_Paused", true));
    EXPECT_TRUE(shown("paused"));
    ASSERT_TRUE(world.callMethod(dialogs(), "Btn_Resume"));
    EXPECT_FALSE(shown("paused"));
    ASSERT_TRUE(world.callMethod(dialogs(), "TimeNormilization", 2.0f));
    // Calling a routine by name starts it as well, instead of merely creating it.
    EXPECT_EQ(world.runningRoutines(), 1u);
}

TEST_F(DialogsTest, FailingAnalyticsDoesNotStopTheDialog) {
    auto failing = std::make_shared<ThrowingAnalytics>();
    // Has to be replaced before the first frame, because the level's start already records an
    // event. That makes two attempts and two logged errors, one for the start and one for the
    // success.
    world.services().provide<Analytics>(failing);
    frames();
    dialogs().Dia_Success();
    EXPECT_TRUE(shown("success"));
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(failing->attempts(), (Names{"level_started_Level_Started_0", "level_started_GP_Success_0"}));
    EXPECT_EQ(logWith("Analytics: Error in Analytics: analytics backend unreachable").size(), 2u);
    EXPECT_TRUE(logWith("MissingReference").empty());
}

}  // namespace gametest
