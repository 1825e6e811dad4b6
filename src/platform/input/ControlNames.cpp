/*
 * Turns keys and gamepad buttons into display text, falling back on the input layer's own names
 * where no special wording is given.
 */
#include "platform/input/ControlNames.h"

#include <cctype>

namespace iron {

std::string keyLabel(Key k) {
    std::string n(keyName(k));
    // Only the first letter changes, so "space" becomes "Space" and "1" stays as it is. The cast
    // is needed because toupper is undefined for negative char values.
    if (!n.empty()) n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
    return n;
}

std::string buttonLabel(GamepadButton b) {
    using B = GamepadButton;
    switch (b) {
        case B::A: return "A";
        case B::B: return "B";
        case B::X: return "X";
        case B::Y: return "Y";
        case B::Back: return "Back";
        case B::LeftStick: return "Left stick";
        case B::RightStick: return "Right stick";
        case B::LeftShoulder: return "Left shoulder";
        case B::RightShoulder: return "Right shoulder";
        case B::DpadUp: return "D-pad up";
        case B::DpadDown: return "D-pad down";
        case B::DpadLeft: return "D-pad left";
        case B::DpadRight: return "D-pad right";
        case B::LeftTrigger: return "Left trigger";
        case B::RightTrigger: return "Right trigger";
        default: return std::string(gamepadButtonName(b));
    }
}

}  // namespace iron
