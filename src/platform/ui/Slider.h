#pragma once
// An on-screen slider: a range and a value kept inside it. A change of the value (a finger
// dragging it, or code) calls the scene's `onValueChanged` bindings with the new value, then the
// listeners added from code, so screens need not poll it.

#include <functional>
#include <vector>

#include "platform/core/ComponentKit.h"

namespace iron {

class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    bool interactable = true;  // dragged by a finger; a loading bar is not
    glm::vec4 backgroundColor{0.15f, 0.15f, 0.15f, 0.8f};
    glm::vec4 fillColor{0.2f, 0.6f, 1.0f, 1.0f};
    glm::vec4 handleColor{1.0f};
    bool showHandle = true;
    // The row the slider stands in (a settings row): a touch anywhere on it that meets no other
    // control drags this slider from its value. None: only the bar and knob take touches.
    ObjectRef row;
    std::vector<MethodBinding> onValueChanged;  // called with the new value (their own arg is ignored)

    // Sets the value, clamped to the range (and rounded when wholeNumbers is set); when that
    // changes it, the bindings and listeners hear of it.
    void setValue(float v);
    // Sets the value without telling anyone (a screen showing a stored value).
    void setValueQuietly(float v);
    void addListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }
    // The value as a fraction of the range, in [0, 1].
    float normalizedValue() const;

    static void describe(TypeBuilder<Slider>& t);

private:
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace iron
