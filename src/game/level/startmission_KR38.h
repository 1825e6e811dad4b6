#pragma once
// The mission dialog's start button: it closes the dialog, starts the level timer and puts the
// follow camera on the mission's view. It also owns the shared flag that keeps the back key from
// opening the pause dialog (it does not change that flag itself).

#include "platform/core/ComponentKit.h"

namespace ironshift {

class startmission_KR38 : public iron::Component {
public:
    iron::ObjectRef missionDialoge;  // the mission dialog carrying the start button
    iron::ObjectRef maincam;         // what the follow camera looks at once the mission starts
    iron::AudioClip btnsound;        // the start button's click, on this object's audio source

    // While true the back key does not open the pause dialog. True at program start, set by every
    // level dialog that opens, cleared only by Resume; a level start does not reset it.
    static bool again;

    // The start button: click, close the dialog, run the timer, camera at distance 35, height 14,
    // show the heads-up display.
    void StartMission();

    // Restores the program-start value (true).
    static void resetStatics();
    // Makes "startmission_KR38"."again" reachable.
    static void registerStatics(iron::TypeRegistry& registry);
    static void describe(iron::TypeBuilder<startmission_KR38>& t);
};

}  // namespace ironshift
