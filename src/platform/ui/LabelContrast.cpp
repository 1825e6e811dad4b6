#include "platform/ui/LabelContrast.h"

#include <algorithm>
#include <cmath>

namespace iron {

namespace {

// Near-opaque black: over white it is still darker than any colour the labels need.
constexpr float kPlateAlpha = 0.85f;
constexpr float kLeastContrast = 4.5f;

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float luminance(glm::vec3 c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }

}  // namespace

float contrastRatio(glm::vec3 a, glm::vec3 b) {
    const float la = luminance(glm::clamp(a, 0.0f, 1.0f)), lb = luminance(glm::clamp(b, 0.0f, 1.0f));
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

LabelColours highContrastLabel(glm::vec4 text) {
    // The plate at its lightest: over a white tile.
    const glm::vec3 plateOverWhite(1.0f - kPlateAlpha);
    const glm::vec3 kept(text);
    const glm::vec3 colour = contrastRatio(kept, plateOverWhite) >= kLeastContrast ? kept : glm::vec3(1.0f);
    // Drawn opaque (a dimmed, disabled button's label too: its tile shows it is disabled); a label
    // that is hidden stays hidden, plate and all.
    const float shown = text.a > 0.0f ? 1.0f : 0.0f;
    return {glm::vec4(colour, shown), glm::vec4(0.0f, 0.0f, 0.0f, kPlateAlpha * shown)};
}

}  // namespace iron
