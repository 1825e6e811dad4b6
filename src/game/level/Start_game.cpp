/*
 * Puts a level into play in one pass: onStart switches on the follow camera and calls
 * stopstartanim, which does the rest through components on the main camera. That camera must carry
 * SmoothFollow, GameDialogs_KR38 and TimeController.
 */
#include "game/level/Start_game.h"

#include "game/level/GameDialogs_KR38.h"
#include "game/level/PlayBegins.h"
#include "game/level/TimeController.h"
#include "game/player/SmoothFollow.h"
#include "platform/core/Tags.h"
#include "platform/core/World.h"

namespace ironshift {

namespace {
constexpr float kStartDistance = 27.5f;
constexpr float kStartHeight = 10.0f;
}  // namespace

void Start_game::onStart() {
    world().findWithTag(iron::kMainCameraTag)->getComponent<SmoothFollow>()->setEnabled(true);
    stopstartanim();
}

// Scenes 2 to 4 share one line. For index 7, say, the result is nullptr and stopstartanim leaves
// statementtxt untouched.
const char* Start_game::statementFor(int buildIndex) {
    switch (buildIndex) {
        case 2:
        case 3:
        case 4:
            return "Go Fight with Gangster";
        case 5:
            return "Plant the bomb on the Army Jeep";
        case 6:
            return "Plant the bomb on the Bridge";
        default:
            return nullptr;
    }
}

void Start_game::stopstartanim() {
    stopAllRoutines();
    if (const char* line = statementFor(world().activeSceneIndex())) statementtxt->text = line;
    iron::ObjectRef camera = world().findWithTag(iron::kMainCameraTag);
    // A level that has already ended stays behind its dialog.
    if (!camera->getComponent<GameDialogs_KR38>()->levelEnded()) {
        // The first enable runs the timer's onStart, which loads the level's time and clears
        // isGamePaused.
        camera->getComponent<TimeController>()->setEnabled(true);
        iron::Ref<SmoothFollow> follow = camera->getComponent<SmoothFollow>();
        follow->setEnabled(true);
        follow->CameraSwitch(maincam, kStartDistance, kStartHeight);
        camera->getComponent<GameDialogs_KR38>()->ShowUI();
        showPlayerStick(world());
    }
    // Reached on both paths, so this object goes inactive even when the level had already ended.
    object().setActive(false);
}

void Start_game::describe(iron::TypeBuilder<Start_game>& t) {
    using C = Start_game;
    t.name("Start_game")
        .field("maincam", &C::maincam)
        .field("statementtxt", &C::statementtxt)
        .method("stopstartanim", &C::stopstartanim);
}

}  // namespace ironshift
