#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace iron {

void Slider::setValue(float v) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    value = wholeNumbers ? std::round(v) : v;
}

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
        .field("showHandle", &Slider::showHandle);
}

}  // namespace iron
