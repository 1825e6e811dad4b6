#pragma once
// How well one colour reads on another: the contrast ratio of the web's accessibility rules
// (1 for the same colour, 21 for black on white; text wants 4.5 or more).

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace testsupport {

// The luminance of a colour for contrast ratios (sRGB to linear).
inline float relativeLuminance(glm::vec3 c) {
    const auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

inline float contrast(glm::vec3 a, glm::vec3 b) {
    const float la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace testsupport
