#pragma once
// A help text that follows how the player plays: on its object's Text, the touch controls while
// the player plays by touch (the last press was a finger, or the device is a touch screen), the
// text the scene gave it (keys and gamepad) otherwise.

#include <string>

#include "platform/core/ComponentKit.h"

namespace ironshift {

class TouchHelp : public iron::Component {
public:
    // What the touch controls are, for a player on a touch screen.
    static constexpr const char* kTouchText =
        "Touch: drag the stick to steer, hold Fire to fire rockets and the weapon, Shoot fires the weapon alone, "
        "Weapon switches weapons, Fly takes off and Land lands, Robot, Car, Bike, Heli and Plane change form, "
        "the pause button pauses";

    void onEnable();
    void onFrame();
    static void describe(iron::TypeBuilder<TouchHelp>& t);

private:
    void show();

    std::string authored_;
    bool captured_ = false;
};

}  // namespace ironshift
