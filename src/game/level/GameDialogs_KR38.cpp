/*
 * Drives the level's dialogs from a few shared flags and the world's time scale. onFrame counts
 * play time and turns the back key into the pause dialog; the other dialogs open when their Dia_
 * method is called. Opening one hides the controls, and a Btn_ method then either resumes play or
 * loads a scene. Once ended_ is set, the resume paths stop before they bring the controls back.
 */
#include "game/level/GameDialogs_KR38.h"
#include "game/level/Levels.h"

#include "game/level/TimeController.h"
#include "game/level/startmission_KR38.h"
#include "game/menus/Progress.h"
#include "game/menus/SceneOrder.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GlobalScripts.h"
#include "game/state/LevelIndex.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/storage/SettingsStore.h"

namespace ironshift {

// Btn_Next loads the scene without touching a scale that a dialog set to 0, so time is started
// here whatever was left behind.
void GameDialogs_KR38::onStart() {
    record("Level_Started");
    setTimeScale(1.0f);
    diaCalled = false;
}

void GameDialogs_KR38::onFrame() {
    // Dialogs assign exactly 0, so a plain comparison is enough, and the count holds while time is
    // stopped. 59.9 seconds shows as 59.
    if (world().time().timeScale != 0.0f) {
        mtime += time().deltaTime;
        timeGame = static_cast<int>(mtime);
        finalTime->text = "Time recorded: " + decimal(timeGame) + " Sec";
    }
    if (world().input().backPressed()) {
        playOnce(buttonSound);
        if (startmission_KR38::again) return;
        // Dia_Paused leaves this flag alone, so the back key sets it here to hold the level timer.
        TimeController::isGamePaused = true;
        btn_Paused->setActive(false);
        Dia_Paused(true);
        setTimeScale(0.0f);
        startmission_KR38::again = true;
        GameControls->setActive(false);
    }
}

void GameDialogs_KR38::ClearUI() {
    GameControls->setActive(false);
    btn_Paused->setActive(false);
    timebg->setActive(false);
    vehiclecanvas->setActive(false);
}

void GameDialogs_KR38::ShowUI() {
    // Stops late callers, such as a TimeNormilization whose wait runs out after the level has
    // ended.
    if (ended_) return;
    btn_Paused->setActive(true);
    timebg->setActive(true);
    GameControls->setActive(true);
}

void GameDialogs_KR38::ShowAdd() { btn_Paused->setActive(false); }

// Closing stops time and sets the flag just as opening does, so a caller that closes it to go on
// playing must undo both afterwards.
void GameDialogs_KR38::Dia_Paused(bool a) {
    record("GamePlay_Pause");
    playOnce(buttonSound);
    startmission_KR38::again = true;
    timebg->setActive(false);
    setTimeScale(0.0f);
    paused->setActive(a);
    vehiclecanvas->setActive(a);
    if (a) ClearUI();
}

void GameDialogs_KR38::Btn_Resume() {
    record("GamePlay_Resume");
    playOnce(buttonSound);
    // Hides the dialog, and also records the pause event and clicks a second time.
    Dia_Paused(false);
    if (ended_) return;  // the level-end dialog stays, with time stopped
    btn_Paused->setActive(true);
    TimeController::isGamePaused = false;
    // Dia_Paused(false) has just set the scale to 0 and the flag to true, so these two lines must
    // follow it.
    setTimeScale(1.0f);
    startmission_KR38::again = false;
    ShowUI();
    // Neither lookup is checked: the scene needs an object with the main camera tag that carries
    // an audio source.
    world().findWithTag(iron::kMainCameraTag)->getComponent<iron::AudioSource>()->play();
}

void GameDialogs_KR38::Dia_Success() {
    record("GP_Success");
    // The event above is recorded on each call, but the rest runs just once, and not at all after
    // a failure.
    if (diaCalled) return;
    startmission_KR38::again = true;
    diaCalled = true;
    ended_ = true;
    ClearUI();
    TimeController::isGamePaused = true;
    playOnce(lvlComplete);
    success->setActive(true);
    // Reads the index before Btn_Next moves it on, so the unlock counts for the level just won.
    Progress::unlockOnSuccess(world().services().get<iron::SettingsStore>(), GlobalScripts::CurrLevelIndex);
    timebg->setActive(false);
    btn_Paused->setActive(false);
    GameControls->setActive(false);
    ShowAdd();
    setTimeScale(0.0f);
}

void GameDialogs_KR38::Dia_Failed() {
    record("GamePlay_Fail");
    if (diaCalled) return;
    diaCalled = true;
    ended_ = true;
    TimeController::isGamePaused = true;
    playOnce(lvlfail);
    timebg->setActive(false);
    GameControls->setActive(false);
    failed->setActive(true);
    ShowAdd();
    startmission_KR38::again = true;
    btn_Paused->setActive(false);
    setTimeScale(0.0f);
}

void GameDialogs_KR38::failBecause(std::string reason) {
    // Written before the call below, because Dia_Failed sets diaCalled. After an earlier success
    // or failure the text stays as it was; with no text object the dialog still opens.
    if (!diaCalled && failReason) failReason->text = std::move(reason);
    Dia_Failed();
}

void GameDialogs_KR38::Dia_TimesUp() {
    record("GamePlay_TimeUp");
    ended_ = true;
    // A TimeNormilization still waiting on this component could otherwise set the scale back to 1
    // behind the dialog.
    stopAllRoutines();
    startmission_KR38::again = true;
    playOnce(lvlfail);
    TimeController::isGamePaused = true;
    setTimeScale(0.0f);
    timesup->setActive(true);
    GameControls->setActive(false);
    timebg->setActive(false);
    btn_Paused->setActive(false);
    ClearUI();
    ShowAdd();
}

void GameDialogs_KR38::Dia_GameOver() {
    record("GamePlay_Fail");
    // Time is not stopped here, so this flag alone keeps GameResume and ShowUI from bringing the
    // controls back.
    ended_ = true;
    startmission_KR38::again = true;
    TimeController::isGamePaused = true;
    gameover->setActive(true);
    ShowAdd();
    ClearUI();
}

void GameDialogs_KR38::PlayGame() {
    DirectionPanal->setActive(false);
    DialogMission->setActive(true);
}

void GameDialogs_KR38::GameResume() {
    playOnce(buttonSound);
    GetMoreNitros->setActive(false);
    if (!ended_) btn_Paused->setActive(true);
    DiagetHealth->setActive(false);
    // Both offers are closed by now even in an ended level; just the return of the controls is
    // skipped.
    if (ended_) return;
    timebg->setActive(true);
    ShowUI();
    GameControls->setActive(true);
    zoomSprite->setActive(true);
}

void GameDialogs_KR38::cross() {
    playOnce(buttonSound);
    DiagetHealth->setActive(false);
    Dia_Failed();
}

void GameDialogs_KR38::Nitrocross() {
    playOnce(buttonSound);
    GetMoreNitros->setActive(false);
    GameResume();
}

void GameDialogs_KR38::Btn_Main() {
    record("GamePlay_Home");
    playOnce(buttonSound);
    // Time stays as the dialog left it; the main menu lets it run again when it loads.
    world().loadScene(SceneOrder::kMainMenuScene);
}

void GameDialogs_KR38::Btn_Restart() {
    record("GamePlay_Restart");
    playOnce(buttonSound);
    setTimeScale(1.0f);
    world().loadScene(world().activeSceneIndex());
}

// The same scene is loaded for the next level, so the index must change before the load. The event
// is recorded earlier still: from index 3 it carries 3, then nextLevelAfter gives 4.
void GameDialogs_KR38::Btn_Next() {
    record("GamePlay_Next");
    playOnce(buttonSound);
    GlobalScripts::CurrLevelIndex = nextLevelAfter(GlobalScripts::CurrLevelIndex);
    world().loadScene(world().activeSceneIndex());
}

iron::TimedRoutine GameDialogs_KR38::TimeNormilization(float delay) {
    setTimeScale(1.0f);
    co_await iron::waitSeconds(delay);
    setTimeScale(1.0f);
    getComponent<iron::Camera>()->setEnabled(true);
    ShowUI();
}

// Each event goes through logLevelStarted, whatever its kind; the word is what tells a pause from
// a failure.
void GameDialogs_KR38::record(const std::string& word) {
    CustomAnalytics::logLevelStarted(world(), word, decimal(GlobalScripts::CurrLevelIndex));
}

void GameDialogs_KR38::playOnce(const iron::AudioClip& clip) { getComponent<iron::AudioSource>()->playOneShot(clip); }

void GameDialogs_KR38::setTimeScale(float scale) { world().time().timeScale = scale; }

void GameDialogs_KR38::describe(iron::TypeBuilder<GameDialogs_KR38>& t) {
    using C = GameDialogs_KR38;
    // References and clips are registered as fields, values that change during play as state. The
    // strings are separate from the C++ names: ended_ is registered as "ended".
    t.name("GameDialogs_KR38")
        .field("DirectionPanal", &C::DirectionPanal)
        .field("DialogMission", &C::DialogMission)
        .field("success", &C::success)
        .field("failed", &C::failed)
        .field("timesup", &C::timesup)
        .field("gameover", &C::gameover)
        .field("paused", &C::paused)
        .field("DiagetHealth", &C::DiagetHealth)
        .field("GetMoreNitros", &C::GetMoreNitros)
        .field("timebg", &C::timebg)
        .field("GameControls", &C::GameControls)
        .field("vehiclecanvas", &C::vehiclecanvas)
        .field("btn_Paused", &C::btn_Paused)
        .field("zoomSprite", &C::zoomSprite)
        .field("finalTime", &C::finalTime)
        .field("failReason", &C::failReason)
        .field("lvlComplete", &C::lvlComplete)
        .field("lvlfail", &C::lvlfail)
        .field("buttonSound", &C::buttonSound)
        .state("diaCalled", &C::diaCalled)
        .state("ended", &C::ended_)
        .state("mtime", &C::mtime)
        .state("timeGame", &C::timeGame)
        .method("ClearUI", &C::ClearUI)
        .method("ShowUI", &C::ShowUI)
        .method("ShowAdd", &C::ShowAdd)
        .method("Dia_Paused", &C::Dia_Paused)
        .method("Dia_Success", &C::Dia_Success)
        .method("Dia_Failed", &C::Dia_Failed)
        .method("failBecause", &C::failBecause)
        .method("Dia_TimesUp", &C::Dia_TimesUp)
        .method("Dia_GameOver", &C::Dia_GameOver)
        .method("PlayGame", &C::PlayGame)
        .method("GameResume", &C::GameResume)
        .method("cross", &C::cross)
        .method("Nitrocross", &C::Nitrocross)
        .method("Btn_Main", &C::Btn_Main)
        .method("Btn_Restart", &C::Btn_Restart)
        .method("Btn_Next", &C::Btn_Next)
        .method("Btn_Resume", &C::Btn_Resume)
        .method("TimeNormilization", &C::TimeNormilization);
}

}  // namespace ironshift
