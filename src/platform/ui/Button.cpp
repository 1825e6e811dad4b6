/*
 * Turns presses and holds into calls on other components, which the bindings name. press and hold
 * check the flags first and return false when refused; invokeClick skips those checks, and release
 * needs only a running hold. The bound calls go through callBindings, which looks up targets and
 * components afresh each time.
 */
#include "platform/ui/Button.h"

#include "platform/core/World.h"

namespace iron {

void callBindings(World& world, const std::vector<MethodBinding>& bindings) {
    for (const MethodBinding& b : bindings) {
        SceneObject* target = b.target.get();
        // A binding that cannot be resolved is logged and skipped, so those after it still run.
        if (target == nullptr) {
            world.log().info("button binding " + b.component + "." + b.method + ": its target object is missing");
            continue;
        }
        Component* c = target->findComponent(b.component).get();
        if (c == nullptr) {
            world.log().info("button binding " + b.component + "." + b.method + ": \"" + target->name() + "\" has no " +
                             b.component);
            continue;
        }
        world.callMethod(*c, b.method, b.arg);
    }
}

bool Button::press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Stamped before the calls, so a handler reading lastPressTime sees this press; invokeClick
    // alone leaves the time unchanged.
    pressedAt_ = world().time().unscaledTime;
    invokeClick();
    return true;
}

void Button::invokeClick() {
    ++presses_;
    callBindings(world(), onClick);
    // Loops over a copy, since a listener that adds or removes listeners would invalidate
    // iterators into listeners_. The copy is made after the bindings ran, so a listener they add
    // is called in this same press.
    for (const auto& l : std::vector<std::function<void()>>(listeners_)) {
        world().dispatch(*this, "press listener", l);
    }
}

void Button::describe(TypeBuilder<Button>& t) {
    t.name("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("drawnSmall", &Button::drawnSmall)
        .state("presses", &Button::presses_);
}

bool HoldButton::hold() {
    if (held_ || !interactable || !isActiveAndEnabled()) return false;
    // Set before the calls, so a binding that calls hold again is refused.
    held_ = true;
    callBindings(world(), onDown);
    return true;
}

// The flags are not checked: a button made non-interactable during a hold must still send its
// onUp.
bool HoldButton::release() {
    if (!held_) return false;
    held_ = false;
    callBindings(world(), onUp);
    return true;
}

// A button that vanishes under the finger is let go.
void HoldButton::onDisable() { release(); }

void HoldButton::describe(TypeBuilder<HoldButton>& t) {
    t.name("HoldButton")
        .field("interactable", &HoldButton::interactable)
        .field("onDown", &HoldButton::onDown)
        .field("onUp", &HoldButton::onUp)
        .field("normalColor", &HoldButton::normalColor)
        .field("pressedColor", &HoldButton::pressedColor)
        .field("disabledColor", &HoldButton::disabledColor)
        .state("held", &HoldButton::held_);
}

}  // namespace iron
