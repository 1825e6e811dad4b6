#pragma once
// The level timer, on the main camera beside the dialogs. It counts down the time the player has
// for the current level, shows it as minutes and seconds, opens the time-up dialog once the time
// has run out, and is the handler of the on-screen pause button.
//
// The level start components enable it when play begins; its start handler runs on that first
// enable, so enabling it again does not restart the countdown. The countdown runs on scaled frame
// time and is held while isGamePaused is set.

#include <string>

#include "platform/core/ComponentKit.h"
#include "platform/ui/Text.h"

namespace ironshift {

class TimeController : public iron::Component {
public:
    iron::Ref<iron::Text> timeTM;  // the countdown display
    iron::ObjectRef buttonPaused;  // the on-screen pause button, hidden by Pasue
    iron::ObjectRef GameControls;  // the in-play controls, hidden by Pasue
    iron::ObjectRef zoomSprite;    // zoom control, hidden by Pasue when there is one

    // The level timer is held. Set by the pause and the level-end dialogs, cleared by Resume and
    // when the timer starts.
    static bool isGamePaused;
    // The time-up dialog has been requested in this level.
    static bool isTimeOver;

    // Loops the camera's music and takes the level's time from its row (game/level/Levels.h).
    void onStart();
    // Shows the time left, counts down and asks for the time-up dialog once.
    void onFrame();

    // The pause button: the pause dialog, the timer held, the controls hidden, time stopped.
    void Pasue();

    // Seconds left in this level (the captions read it).
    float secondsLeft() const { return timeToCompleteLevel; }

    // "0M:SS" for `seconds` left: minutes from |t / 60|, seconds from t truncated, modulo 60.
    static std::string display(float seconds);
    // Seconds left in this level.
    float timeLeft() const { return timeToCompleteLevel; }

    // Restores the program-start values (both false).
    static void resetStatics();
    // Makes "TimeController"."isGamePaused" and ."isTimeOver" reachable.
    static void registerStatics(iron::TypeRegistry& registry);
    static void describe(iron::TypeBuilder<TimeController>& t);

private:
    float timeToCompleteLevel = 0.0f;  // seconds left in this level
};

}  // namespace ironshift
