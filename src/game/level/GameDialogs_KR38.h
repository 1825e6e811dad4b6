#pragma once
// The level's dialogs and heads-up display, on the main camera. It owns the pause, success,
// failure, time-up and game-over dialogs, shows and hides the in-play controls, measures the
// elapsed play time, applies the unlock rule when a level is won, records one analytics event for
// every dialog and button, and carries out the dialog buttons (home, restart, next, resume).
//
// Pausing is the time scale plus two shared flags: TimeController::isGamePaused holds the level
// timer, startmission_KR38::again keeps the back key from opening the pause dialog. Every sound is
// played once on the audio source of this component's own object.

#include <string>

#include "platform/core/ComponentKit.h"
#include "platform/ui/Text.h"

namespace ironshift {

// The line under the failure dialog's title that says why the level was lost.
namespace failReason {
inline constexpr const char* kLeftTheCity = "You left the city";
inline constexpr const char* kRobotDestroyed = "Your robot was destroyed";
}  // namespace failReason

class GameDialogs_KR38 : public iron::Component {
public:
    iron::ObjectRef DirectionPanal;  // directions panel hidden by PlayGame
    iron::ObjectRef DialogMission;   // mission dialog shown by PlayGame
    iron::ObjectRef success;
    iron::ObjectRef failed;
    iron::ObjectRef timesup;
    iron::ObjectRef gameover;
    iron::ObjectRef paused;
    iron::ObjectRef DiagetHealth;     // health offer, closed by GameResume and cross
    iron::ObjectRef GetMoreNitros;    // nitro offer, closed by GameResume and Nitrocross
    iron::ObjectRef timebg;           // background of the level timer display
    iron::ObjectRef GameControls;     // the in-play controls
    iron::ObjectRef vehiclecanvas;    // the vehicle controls
    iron::ObjectRef btn_Paused;       // the on-screen pause button
    iron::ObjectRef zoomSprite;       // zoom control, shown again by GameResume
    iron::Ref<iron::Text> finalTime;  // "Time recorded: N Sec"
    iron::Ref<iron::Text> failReason; // under the failure dialog's title: why the level was lost
    iron::AudioClip lvlComplete;      // when the success dialog opens
    iron::AudioClip lvlfail;          // when the failure or time-up dialog opens
    iron::AudioClip buttonSound;      // every button and the back key

    // Records "Level_Started", lets time run and forgets any earlier level-end dialog.
    void onStart();
    // The elapsed-time display, then the back key.
    void onFrame();

    // Hides the controls, the pause button, the timer background and the vehicle controls.
    void ClearUI();
    // Shows the pause button, the timer background and the controls (not the vehicle controls).
    void ShowUI();
    // Makes room for an ad: hides the pause button.
    void ShowAdd();

    // The pause dialog shown (true) or hidden (false); either way time stops.
    void Dia_Paused(bool a);
    // The success dialog, once per level; applies the unlock rule.
    void Dia_Success();
    // The failure dialog, once per level (shares the guard with success).
    void Dia_Failed();
    // The failure dialog saying why under its title; the reason of the level's first end holds.
    void failBecause(std::string reason);
    // The time-up dialog.
    void Dia_TimesUp();
    // The game-over dialog (time keeps its scale).
    void Dia_GameOver();

    // The directions panel gives way to the mission dialog.
    void PlayGame();
    // Continue after an offer dialog.
    void GameResume();
    // Decline the health offer: the level is failed.
    void cross();
    // Decline the nitro offer: play goes on.
    void Nitrocross();

    // Home: the main menu.
    void Btn_Main();
    // Replay the level (the level index is kept).
    void Btn_Restart();
    // The next level; after index 8 (or 9) play goes back to index 0.
    void Btn_Next();
    // Leave the pause dialog.
    void Btn_Resume();

    // Lets time run, waits `delay` seconds, then shows the camera and the controls again.
    iron::TimedRoutine TimeNormilization(float delay);

    // A level-end dialog (success, failure, time up, game over) has opened: from then on nothing
    // shows the controls or lets time run again behind it; only its buttons leave it.
    bool levelEnded() const { return ended_; }

    static void describe(iron::TypeBuilder<GameDialogs_KR38>& t);

private:
    // Records `word` with the current level index through the analytics facade.
    void record(const std::string& word);
    // Plays `clip` once on this object's audio source.
    void playOnce(const iron::AudioClip& clip);
    void setTimeScale(float scale);

    bool diaCalled = false;  // success or failure has opened in this level
    bool ended_ = false;     // any level-end dialog has opened in this level
    float mtime = 0.0f;      // elapsed play time, seconds
    int timeGame = 0;        // mtime truncated, as shown
};

}  // namespace ironshift
