#pragma once
// The pause dialog's list of controls, written from the player's keys and gamepad buttons: a
// control moved on the settings screen is named by its new key here too. Rewritten whenever it is
// shown and whenever a setting changes while it is.

#include <string>

#include "platform/core/ComponentKit.h"

namespace iron {
class ControlMap;
}

namespace ironshift {

class ControlsHelp : public iron::Component {
public:
    // The help text for these keys and buttons.
    static std::string describeControls(const iron::ControlMap& controls);

    void onEnable();
    void onFrame();

    static void describe(iron::TypeBuilder<ControlsHelp>& t);

private:
    void write();

    int revision_ = -1;  // the settings' revision last written
};

}  // namespace ironshift
