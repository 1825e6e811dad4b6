/*
 * Handles the start button of the mission dialog: it plays the click, closes the dialog and,
 * unless the level has ended, turns on the timer, the follow camera and the heads-up display
 * through the main camera. The static flag lives here but no method of this class tests it; the
 * registry exposes it by name and can restore it to true.
 */
#include "game/level/startmission_KR38.h"

#include "game/level/GameDialogs_KR38.h"
#include "game/level/PlayBegins.h"
#include "game/level/TimeController.h"
#include "game/player/SmoothFollow.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Tags.h"
#include "platform/core/World.h"

namespace ironshift {

namespace {
constexpr float kMissionDistance = 35.0f;
constexpr float kMissionHeight = 14.0f;
}  // namespace

bool startmission_KR38::again = true;

void startmission_KR38::StartMission() {
    getComponent<iron::AudioSource>()->playOneShot(btnsound);
    // Closed before the ended check, so the button dismisses this dialog even when play no longer
    // starts.
    missionDialoge->setActive(false);
    iron::ObjectRef camera = world().findWithTag(iron::kMainCameraTag);
    // A level that has already ended stays behind its dialog.
    if (camera->getComponent<GameDialogs_KR38>()->levelEnded()) return;
    // Enabling an already enabled timer does nothing: its countdown started on the first enable.
    camera->getComponent<TimeController>()->setEnabled(true);
    iron::Ref<SmoothFollow> follow = camera->getComponent<SmoothFollow>();
    follow->setEnabled(true);
    follow->player_cams();
    // Comes after player_cams so that the mission's target, distance and height are the last view
    // requested.
    follow->CameraSwitch(maincam, kMissionDistance, kMissionHeight);
    camera->getComponent<GameDialogs_KR38>()->ShowUI();
    showPlayerStick(world());
}

void startmission_KR38::resetStatics() { again = true; }

void startmission_KR38::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic<startmission_KR38>("again", &again);
    registry.addStaticReset(&startmission_KR38::resetStatics);
}

void startmission_KR38::describe(iron::TypeBuilder<startmission_KR38>& t) {
    using C = startmission_KR38;
    t.name("startmission_KR38")
        .field("missionDialoge", &C::missionDialoge)
        .field("maincam", &C::maincam)
        .field("btnsound", &C::btnsound)
        .method("StartMission", &C::StartMission);
}

}  // namespace ironshift
