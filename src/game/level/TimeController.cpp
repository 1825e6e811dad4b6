/*
 * Counts a level's seconds down on scaled frame time and asks the main camera's dialogs for the
 * time-up dialog when they run out. The start handler loads the limit for the current level index
 * and clears both static flags, which outlive the component. Each frame then lowers the count
 * unless the pause flag holds it, latches the expiry and writes the text; the pause button sets
 * that flag and stops the time scale.
 */
#include "game/level/TimeController.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "game/level/GameDialogs_KR38.h"
#include "game/level/Levels.h"
#include "game/state/GlobalScripts.h"
#include "game/state/LevelIndex.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GccStringQuirk.h"
#include "platform/core/Tags.h"
#include "platform/core/World.h"

namespace ironshift {

bool TimeController::isGamePaused = false;
bool TimeController::isTimeOver = false;

void TimeController::onStart() {
    getComponent<iron::AudioSource>()->loop = true;
    isTimeOver = false;
    isGamePaused = false;
    const int index = GlobalScripts::CurrLevelIndex;
    const std::optional<int> limit = levelTimeLimit(index);
    if (!limit) {
        // Only tools can set such an index. Reading past the table would be undefined; the level
        // gets no time instead, so its time is up at once.
        log("TimeController: no level time for level index " + decimal(index));
        timeToCompleteLevel = 0.0f;
        return;
    }
    timeToCompleteLevel = static_cast<float>(*limit);
}

// For 125.7 the minutes are 2 and the seconds 125 % 60 = 5, giving "02:05". The small negative
// remainder after expiry truncates to "00:00".
std::string TimeController::display(float t) {
    const int minutes = static_cast<int>(std::fabs(t / 60.0f));
    const int seconds = static_cast<int>(t) % 60;
    IRON_GCC_STRING_QUIRK_BEGIN
    std::string out = "0" + decimal(minutes) + ":";
    IRON_GCC_STRING_QUIRK_END
    if (seconds <= 9) out += "0";
    return out + decimal(seconds);
}

void TimeController::onFrame() {
    // The display shows the time as it was when the frame began.
    const float t = timeToCompleteLevel;
    // The test uses the frame's opening value, so the count stops at the first value below zero:
    // 0.01 left and a 0.02 delta leave -0.01, and later frames subtract nothing.
    if (t >= 0.0f && !isGamePaused) timeToCompleteLevel -= time().deltaTime;
    if (timeToCompleteLevel < 0.0f && !isTimeOver) {
        world().findWithTag(iron::kMainCameraTag)->getComponent<GameDialogs_KR38>()->Dia_TimesUp();
        // The count stays below zero from here on, so without this latch the dialog would be
        // requested again on each frame.
        isTimeOver = true;
    }
    timeTM->text = display(t);
}

void TimeController::Pasue() {
    getComponent<GameDialogs_KR38>()->Dia_Paused(true);
    isGamePaused = true;
    buttonPaused->setActive(false);
    GameControls->setActive(false);
    world().find("Main Camera")->getComponent<GameDialogs_KR38>()->ClearUI();
    if (zoomSprite) zoomSprite->setActive(false);
    world().time().timeScale = 0.0f;
}

void TimeController::resetStatics() {
    isGamePaused = false;
    isTimeOver = false;
}

void TimeController::registerStatics(iron::TypeRegistry& registry) {
    registry.addStatic<TimeController>("isGamePaused", &isGamePaused);
    registry.addStatic<TimeController>("isTimeOver", &isTimeOver);
    registry.addStaticReset(&TimeController::resetStatics);
}

void TimeController::describe(iron::TypeBuilder<TimeController>& t) {
    using C = TimeController;
    t.name("TimeController")
        .field("timeTM", &C::timeTM)
        .field("buttonPaused", &C::buttonPaused)
        .field("GameControls", &C::GameControls)
        .field("zoomSprite", &C::zoomSprite)
        .state("timeToCompleteLevel", &C::timeToCompleteLevel)
        .method("Pasue", &C::Pasue);
}

}  // namespace ironshift
