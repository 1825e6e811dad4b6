#pragma once
// An on-screen slider: a range and a value kept inside it.

#include "platform/core/World.h"

namespace iron {

class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;

    // Sets the value, clamped to the range (and rounded when wholeNumbers is set).
    void setValue(float v);
    // The value as a fraction of the range, in [0, 1].
    float normalizedValue() const;

    static void describe(TypeBuilder<Slider>& t);
};

}  // namespace iron
