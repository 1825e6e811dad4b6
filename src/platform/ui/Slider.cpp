/*
 * Both setters share one path: setValueQuietly clamps and rounds, and setValue compares the
 * outcome with the earlier value before it tells the bindings and then the listeners.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace iron {

void Slider::setValueQuietly(float v) {
    // The ends are sorted because std::clamp needs lo <= hi; a range from 10 to 0 works too.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    value = wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    const float before = value;
    setValueQuietly(v);
    if (value == before) return;
    for (MethodBinding b : onValueChanged) {
        b.arg = value;
        callBindings(world(), {b});
    }
    // Read after the bindings ran, as one may have set the value again. The loop walks a copy, so
    // a listener may add another.
    const float now = value;
    for (const auto& l : std::vector<std::function<void(float)>>(listeners_)) {
        world().dispatch(*this, "value listener", [&] { l(now); });
    }
}

// An empty range gives 0 instead of dividing by zero. Reversed ranges work: 4 in 10 to 0 gives
// 0.6.
float Slider::normalizedValue() const {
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
        .field("row", &Slider::row)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("setValue", &Slider::setValue);
}

}  // namespace iron
