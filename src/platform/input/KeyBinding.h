#pragma once
// Presses the on-screen button on its own object from the keyboard or a gamepad, the way a finger
// would: a Button is pressed when one of its keys goes down, a HoldButton is held while one of its
// keys is held and let go when the last is released. The button's own rules apply, so a button
// that is inactive, disabled or not interactable stays unpressed whatever the key, and so does one
// under an open dialog or full-screen ad (ModalLayer). A hold button that vanishes under a held key
// (its controls hidden for a take-off or a form switch) lets go, and is held again as soon as it
// can be while that key is still down: the key keeps its meaning.

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace iron {

class KeyBinding : public Component {
public:
    std::vector<std::string> keys;            // key names: "space", "f", "1" (Key names)
    std::vector<std::string> gamepadButtons;  // gamepad button names: "a", "y", "righttrigger"

    // One of the bound keys or buttons went down this frame.
    bool wentDown(const InputState& input);
    // Any bound key or button is held.
    bool anyHeld(const InputState& input) const;
    // The button on this object would take a press now.
    bool canPress() const;
    // Presses the Button, or starts holding the HoldButton.
    void press();
    // Whether this binding listens to the key or button.
    bool binds(Key key) const;
    bool binds(GamepadButton button) const;
    // Lets go of a hold this binding started.
    void releaseHold();
    bool holding() const { return holding_; }
    // The hold was cut short by the button vanishing while its key stayed down.
    bool resumable() const { return resumeHold_; }
    // The key came up: a cut-short hold is not taken up again.
    void forgetResume() { resumeHold_ = false; }

    void onLoad();
    void onEnable();
    void onDisable();
    static void describe(TypeBuilder<KeyBinding>& t);

private:
    void resolve();

    std::vector<std::string> resolvedKeys_, resolvedButtons_;
    std::vector<Key> keys_;
    std::vector<GamepadButton> buttons_;
    bool resolved_ = false;
    bool holding_ = false;
    bool resumeHold_ = false;
};

// Runs every enabled key binding in the input phase. Which buttons a key presses is decided
// before any of them is pressed, so a press that shows another button bound to the same key
// (Fly shows Land, both on F) does not reach that one in the same frame.
class KeyBindings : public System {
public:
    // The world's key-binding system (installed with the engine's systems).
    static KeyBindings& of(World& world);

    void add(const Ref<KeyBinding>& binding);
    void remove(const KeyBinding& binding);
    void inputPhase(World& world) override;
    // Whether a key or button pressed (or started holding) a bound button this frame, so the
    // focus does not press a second one with it.
    bool took(Key key) const;
    bool took(GamepadButton button) const;

private:
    std::vector<Ref<KeyBinding>> bindings_;
    std::vector<Ref<KeyBinding>> pressed_;  // the bindings that pressed this frame
};

}  // namespace iron
