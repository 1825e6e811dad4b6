/*
 * Lets keys and gamepad buttons work the on-screen button that shares an object with the binding.
 * A binding turns its names into key lists, joins the world's KeyBindings while enabled, and
 * remembers whether it started a hold. Each input phase KeyBindings first sorts the bindings into
 * releases and presses, then dispatches the releases and after them the presses. The list of
 * presses is kept until the next phase for took() to answer from.
 */
#include "platform/input/KeyBinding.h"

#include <algorithm>
#include <optional>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/ModalLayer.h"

namespace iron {

void KeyBinding::resolve() {
    // Names set by code after the component was added are picked up on the next use.
    if (resolved_ && resolvedKeys_ == keys && resolvedButtons_ == gamepadButtons) return;
    resolved_ = true;
    // The copies are what the next call compares against, so an unknown name is logged once per
    // change of the lists and not on every frame.
    resolvedKeys_ = keys;
    resolvedButtons_ = gamepadButtons;
    keys_.clear();
    buttons_.clear();
    for (const std::string& name : keys) {
        if (const auto k = keyFromName(name)) keys_.push_back(*k);
        else world().log().error("KeyBinding on \"" + object().name() + "\": unknown key \"" + name + "\"");
    }
    for (const std::string& name : gamepadButtons) {
        if (const auto b = gamepadButtonFromName(name)) buttons_.push_back(*b);
        else world().log().error("KeyBinding on \"" + object().name() + "\": unknown gamepad button \"" + name + "\"");
    }
}

bool KeyBinding::wentDown(const InputState& input) {
    resolve();
    return std::any_of(keys_.begin(), keys_.end(), [&](Key k) { return input.keyDown(k); }) ||
           std::any_of(buttons_.begin(), buttons_.end(), [&](GamepadButton b) { return input.buttonDown(b); });
}

// Reads the lists as last resolved, so names changed during a hold do not count until wentDown()
// or onEnable() resolves them.
bool KeyBinding::anyHeld(const InputState& input) const {
    return std::any_of(keys_.begin(), keys_.end(), [&](Key k) { return input.keyHeld(k); }) ||
           std::any_of(buttons_.begin(), buttons_.end(), [&](GamepadButton b) { return input.buttonHeld(b); });
}

bool KeyBinding::canPress() const {
    // A HoldButton takes precedence: when there is one, a Button on the same object is not looked
    // at, here or in press(). One that is already held, by a finger for example, cannot be taken
    // over.
    if (const Ref<HoldButton> hold = getComponent<HoldButton>()) {
        return hold->interactable && hold->isActiveAndEnabled() && !hold->held();
    }
    if (const Ref<Button> button = getComponent<Button>()) return button->interactable && button->isActiveAndEnabled();
    return false;
}

void KeyBinding::press() {
    resumeHold_ = false;
    if (const Ref<HoldButton> hold = getComponent<HoldButton>()) {
        // Keeps the result of hold(), so a hold that was not taken leaves nothing for
        // releaseHold() to let go.
        holding_ = hold->hold();
    } else if (const Ref<Button> button = getComponent<Button>()) {
        button->press();
    }
}

// Read from the names, not the resolved lists: a binding on controls that have not been shown
// yet (the car's, until the car arrives) has never resolved, and still listens to its keys.
bool KeyBinding::binds(Key key) const {
    // std::any_of rather than std::ranges::any_of: the browser build's standard library lacks the latter.
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& name) { return keyFromName(name) == key; });
}

bool KeyBinding::binds(GamepadButton button) const {
    return std::any_of(gamepadButtons.begin(), gamepadButtons.end(),
                       [&](const std::string& name) { return gamepadButtonFromName(name) == button; });
}

void KeyBinding::releaseHold() {
    // Only a hold this binding started is released; one begun in another way is left alone.
    if (!holding_) return;
    holding_ = false;
    if (const Ref<HoldButton> hold = getComponent<HoldButton>()) hold->release();
}

void KeyBinding::onLoad() { resolve(); }

void KeyBinding::onEnable() {
    resolve();
    KeyBindings::of(world()).add(Ref<KeyBinding>(handle()));
}

void KeyBinding::onDisable() {
    // Whether the key is still down is seen in the first input phase after the button is back.
    resumeHold_ = holding_;
    releaseHold();
    KeyBindings::of(world()).remove(*this);
}

void KeyBinding::describe(TypeBuilder<KeyBinding>& t) {
    t.name("KeyBinding")
        .field("keys", &KeyBinding::keys)
        .field("gamepadButtons", &KeyBinding::gamepadButtons)
        .state("holding", &KeyBinding::holding_);
}

KeyBindings& KeyBindings::of(World& world) { return world.services().get<KeyBindings>(); }

void KeyBindings::add(const Ref<KeyBinding>& binding) {
    // A binding is listed once even if added twice, so one key press cannot press its button
    // twice.
    if (std::find(bindings_.begin(), bindings_.end(), binding) == bindings_.end()) bindings_.push_back(binding);
}

void KeyBindings::remove(const KeyBinding& binding) {
    // Also sweeps out references whose binding no longer exists.
    std::erase_if(bindings_, [&](const Ref<KeyBinding>& b) { return !b || b.get() == &binding; });
}

void KeyBindings::inputPhase(World& world) {
    const InputState& input = world.input();
    std::vector<Ref<KeyBinding>> presses, releases;
    // A key meant for a button under an open dialog goes nowhere, as a tap there does.
    std::optional<std::vector<UiElement>> layout;
    const auto underDialog = [&](const KeyBinding& binding) {
        // The layout is worked out at most once per phase, and only when some binding has passed
        // all the other tests.
        if (!layout) layout = layoutUi(world, input.screenSize());
        return underModal(*layout, binding.objectRef());
    };
    for (const Ref<KeyBinding>& b : bindings_) {
        KeyBinding* binding = b.get();
        if (binding == nullptr || !binding->isActiveAndEnabled()) continue;
        if (binding->holding()) {
            if (!binding->anyHeld(input)) releases.push_back(b);
        } else if (binding->resumable() && !binding->anyHeld(input)) {
            // The key came up while the button was away, so the hold ends for good and the next
            // press needs a fresh key-down.
            binding->forgetResume();
        } else if ((binding->wentDown(input) || binding->resumable()) && binding->canPress() && !underDialog(*binding)) {
            // A cut-short hold gets here without a new key-down: its key is still held and
            // resumable() stands in for wentDown(). Until canPress() allows it, the binding stays
            // resumable and is tried again next phase.
            presses.push_back(b);
        }
    }
    for (const Ref<KeyBinding>& b : releases) {
        // Handlers may enable, disable or destroy bindings, which alters bindings_, so the
        // dispatch runs over local lists and checks each reference again.
        if (KeyBinding* binding = b.get()) world.dispatch(*binding, "KeyBinding release", [&] { binding->releaseHold(); });
    }
    for (const Ref<KeyBinding>& b : presses) {
        if (KeyBinding* binding = b.get()) world.dispatch(*binding, "KeyBinding press", [&] { binding->press(); });
    }
    // Replaced every phase, even by an empty list, so took() does not report an earlier frame's
    // press once this phase is over.
    pressed_ = std::move(presses);
}

bool KeyBindings::took(Key key) const {
    // The answer goes by binding: if one bound to both "space" and "f" was pressed with space, F
    // counts as taken too.
    return std::any_of(pressed_.begin(), pressed_.end(), [&](const Ref<KeyBinding>& b) { return b && b->binds(key); });
}

bool KeyBindings::took(GamepadButton button) const {
    return std::any_of(pressed_.begin(), pressed_.end(), [&](const Ref<KeyBinding>& b) { return b && b->binds(button); });
}

}  // namespace iron
