/*
 * Gives the widgets their behaviour: a press, hold, release or value change updates the widget's
 * own state first and then reports it. Bindings, which name a component and method on a target
 * object, run first through callBindings. Button and Slider then run their code listeners through
 * the world's dispatch. The describe functions tie the members to the names used by the type
 * system.
 */
#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

namespace iron {

void Text::describe(TypeBuilder<Text>& t) {
    t.name("Text")
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText)
        .field("wrap", &Text::wrap)
        .field("raycastTarget", &Text::raycastTarget);
}

// A binding whose target or component cannot be found is logged and skipped, so the ones after it
// still run.
void callBindings(World& world, const std::vector<MethodBinding>& bindings) {
    for (const MethodBinding& b : bindings) {
        SceneObject* target = b.target.get();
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
    // A refused press changes neither the count nor the press time, so no pressed tint appears.
    if (!interactable || !isActiveAndEnabled()) return false;
    pressedAt_ = world().time().unscaledTime;
    invokeClick();
    return true;
}

// Checks nothing itself: called directly, it clicks even a button that is disabled or not
// interactable.
void Button::invokeClick() {
    ++presses_;
    callBindings(world(), onClick);
    // Iterates over a copy, so a listener may add or remove listeners without upsetting the loop.
    // One added now first runs at the next click.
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
        .state("presses", &Button::presses_);
}

bool HoldButton::hold() {
    if (held_ || !interactable || !isActiveAndEnabled()) return false;
    // Set before the bindings run: if one of them disables this button, onDisable finds it held
    // and calls onUp.
    held_ = true;
    callBindings(world(), onDown);
    return true;
}

// Does not ask for interactable, so a button switched off while held can still be let go. A second
// call does nothing, which keeps onUp to one run for each hold.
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

// Clamps only here; a value written straight to the field is clamped when painted.
void Image::setFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::describe(TypeBuilder<Image>& t) {
    t.name("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("raycastTarget", &Image::raycastTarget);
}

void Slider::setValueQuietly(float v) {
    // The limits may be given in either order, and std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    value = wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    const float before = value;
    setValueQuietly(v);
    // Compared after clamping and rounding: with whole numbers, moving from 2 to 2.3 stores 2
    // again and calls nobody.
    if (value == before) return;
    // Each binding is copied so that its argument can be replaced by the value without altering
    // the configured one.
    for (MethodBinding b : onValueChanged) {
        b.arg = value;
        callBindings(world(), {b});
    }
    // Fixed once after the bindings, so every listener gets the same number even if one of them
    // sets the slider again.
    const float now = value;
    for (const auto& l : std::vector<std::function<void(float)>>(listeners_)) {
        world().dispatch(*this, "value listener", [&] { l(now); });
    }
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero and give 0 instead. Reversed limits work: from 10 to 0, a
    // value of 7.5 gives -2.5 / -10 = 0.25.
    return maxValue == minValue ? 0.0f : std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::describe(TypeBuilder<Slider>& t) {
    t.name("Slider")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("backgroundColor", &Slider::backgroundColor)
        .field("fillColor", &Slider::fillColor)
        .field("handleColor", &Slider::handleColor)
        .field("showHandle", &Slider::showHandle)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("setValue", &Slider::setValue);
}

void registerUiTypes(TypeRegistry& registry) {
    registry.add<Text>();
    registry.add<Button>();
    registry.add<HoldButton>();
    registry.add<Image>();
    registry.add<Slider>();
    registry.add<RectTransform>();
    registry.add<Canvas>();
}

}  // namespace iron
