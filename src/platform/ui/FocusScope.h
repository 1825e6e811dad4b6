#pragma once
// One screen's or dialog's set of controls for the keyboard and the gamepad: the buttons under
// this object take the focus while it is the topmost scope on screen (drawn last), so a dialog or
// a full-screen ad opened over a menu takes the focus from it and gives it back when it goes.

#include "platform/core/ComponentKit.h"

namespace iron {

class FocusScope : public Component {
public:
    ObjectRef first;  // the control focused when the scope comes up (else the first in order)
    ObjectRef back;   // the button Escape or B presses (an ad's X); null: the screen's own back key
    // Space presses the focused control too. Off where Space is a play key (the level fires with
    // it): a player still firing as a dialog opens must not press its first button.
    bool spacePresses = true;
    // The screen moves the focus itself (a declared order with its own keys) and names the
    // focused control in `focused`; the navigator only draws the ring and applies the touch rule.
    bool ownKeys = false;
    ObjectRef focused;

    static void describe(TypeBuilder<FocusScope>& t);
};

}  // namespace iron
