#pragma once
// The game playing itself, for a showcase, a soak run and benchmarks: through the menus with the
// on-screen buttons a player would press (closing first any house ad drawn over the button, as
// a player's tap would meet the ad), then in the level it steers the current form with the
// player joystick towards the nearest target it still needs, fires the fire button once it is
// lined up, and takes the mission's start button, Next, Resume or Restart as they appear. Any
// key, touch or gamepad stick of a real player hands control back for good.
//
// It runs at the end of every frame (a world system), counts frames rather than seconds (the
// level's dialogs stop game time), and acts on the next frame's input phase, as a player does.

#include <string>

#include "platform/core/ComponentKit.h"
#include "platform/core/EngineRegistry.h"
#include "platform/ui/Button.h"

namespace ironshift {

class DemoPilot : public iron::System {
public:
    // Frames between two menu presses, so that a viewer sees each screen.
    int menuPause = 45;
    // Frames a button that stays on screen after its press is given to take effect (a level
    // button loads its level ten seconds later) before the pilot presses anything else.
    int pressPatience = 20 * 60;
    // Frames between two shots.
    int firePause = 30;
    // A target closer than this is shot at without walking on; farther ones are walked towards.
    float standOff = 35.0f;
    // Degrees off the target's bearing within which it fires.
    float fireCone = 6.0f;

    // Still playing (no player input seen yet).
    bool inControl() const { return inControl_; }
    // Presses and shots so far, for logs and tests.
    int presses() const { return presses_; }
    int shots() const { return shots_; }
    int adsClosed() const { return adsClosed_; }

    void frameEnd(iron::World& world) override;

private:
    bool playerTookOver(iron::World& world) const;
    void handBack(iron::World& world);
    bool waitingOnLastPress() const;
    bool pressDialogOrMenuButton(iron::World& world);
    // Presses the close button of an ad over `button` instead of it; false when none covers it.
    bool closeAdOver(iron::World& world, const iron::Button& button);
    void pilotLevel(iron::World& world);

    bool inControl_ = true;
    long frame_ = 0;
    long nextPress_ = 0;
    long nextShot_ = 0;
    int presses_ = 0;
    int shots_ = 0;
    int adsClosed_ = 0;
    std::string scene_;
    iron::Ref<iron::Button> lastPressed_;
    long lastPressFrame_ = 0;
};

// Starts the pilot in this world (the --demo switch).
void startDemo(iron::World& world);

}  // namespace ironshift
