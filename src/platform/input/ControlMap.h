#pragma once
// The machinery that lets the player move controls to other keys and gamepad buttons; which
// controls there are is the game's (it hands its table over with useActions when it registers
// its types; until then there are none). The scenes bind their buttons
// to the default keys; a player who moves a control to another key gets a translation instead
// (InputState::setTranslation), so every reader (key bindings, the joystick's WASD, the pause
// key) sees the default key whichever key the player pressed. Moving a control onto a key that
// another control uses swaps the two, so no control is ever left without a key.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Input.h"

namespace iron {

// One control the player can move.
struct ControlAction {
    std::string_view id;     // settings keys are "key_<id>" and "pad_<id>"
    std::string_view label;  // what the settings screen calls it
    Key key;                 // the key the scenes bind it to
    std::optional<GamepadButton> button;  // the gamepad button the scenes bind it to, if any
};

class ControlMap {
public:
    // Every control on their default keys and buttons, as the table stands now.
    ControlMap();

    // Makes `actions` the controls, in the order the settings screen lists them (the game's
    // table). A map made before keeps the controls it was made with.
    static void useActions(std::vector<ControlAction> actions);
    // Every control, in the order the settings screen lists them.
    static const std::vector<ControlAction>& actions();
    static const ControlAction* find(std::string_view id);
    // Keys and buttons a control may be moved to: not the keys the menus and dialogs use (Enter
    // takes a dialog's button, Escape and a phone's back key go back and pause, the arrows steer
    // and move through the menus), nor the pause button or the stick's directions, which stay
    // what they are, so every dialog stays reachable whatever the player moves.
    static bool assignable(Key key);
    static bool assignable(GamepadButton button);
    // What a key or button that cannot be taken is kept for, to tell the player ("the menus and
    // dialogs"); empty for one that can be taken.
    static std::string_view keptFor(Key key);
    static std::string_view keptFor(GamepadButton button);

    // The key (button) the player uses for a control now; nullopt for an unknown id or a control
    // with no gamepad button.
    std::optional<Key> key(std::string_view id) const;
    std::optional<GamepadButton> button(std::string_view id) const;

    // Moves a control to `key`. Returns the id of the control that had that key and now has this
    // one's old key, "" when the key was free (or already this control's), or nullopt when the
    // id is unknown or the key not assignable (nothing changes).
    std::optional<std::string> assignKey(std::string_view id, Key key);
    std::optional<std::string> assignButton(std::string_view id, GamepadButton button);
    // Every control back on its default key and button.
    void resetToDefaults();

    // What each physical key and button reads as, for InputState::setTranslation: each control's
    // key reads as its default key, and a default key the player moved away reads as nothing the
    // scenes bind, so it no longer presses its old control.
    KeyTranslation keyTranslation() const;
    ButtonTranslation buttonTranslation() const;

private:
    struct Slot {
        Key key;
        std::optional<GamepadButton> button;
    };
    // This map's control of that id, or null.
    const ControlAction* ownAction(std::string_view id) const;
    std::size_t indexOf(const ControlAction& action) const;
    Slot& slot(std::string_view id);  // id must be one of this map's
    std::vector<Slot> defaults() const;

    std::vector<ControlAction> actions_;  // the controls this map was made with
    std::vector<Slot> slots_;
};

}  // namespace iron
