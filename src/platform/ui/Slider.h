#pragma once
// An on-screen slider: a range and a value kept inside it.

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

    // Sets the value, clamped to the range (and rounded when wholeNumbers is set).
    void setValue(float v);
    // The value as a fraction of the range, in [0, 1].
    float normalizedValue() const;

    static void describe(TypeBuilder<Slider>& t);
};

}  // namespace iron
