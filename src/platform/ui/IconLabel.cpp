#include "platform/ui/IconLabel.h"

#include <algorithm>

namespace iron {

void IconLabel::describe(TypeBuilder<IconLabel>& t) {
    t.name("IconLabel").field("panel", &IconLabel::panel).field("round", &IconLabel::round);
}

FaceParts faceParts(const UiRect& rect, bool hasLabel, bool round) {
    const glm::vec2 size = rect.size;
    // A disc's inner square: what is drawn in its corners would stand outside it.
    const float inset = round ? std::min(size.x, size.y) * 0.15f : 0.0f;
    const UiRect inner{rect.position + inset, glm::max(size - 2.0f * inset, glm::vec2(0.0f))};
    const float pad = std::min(inner.size.x, inner.size.y) * 0.1f;
    if (!hasLabel) {
        const float side = std::min(inner.size.x, inner.size.y) - 2.0f * pad;
        return {{inner.center() - side * 0.5f, glm::vec2(side)}, {}};
    }
    if (inner.size.x >= 1.6f * inner.size.y) {
        const float side = inner.size.y - 2.0f * pad;
        const UiRect icon{{inner.position.x + pad, inner.position.y + pad}, glm::vec2(side)};
        const float left = icon.max().x + pad * 0.5f;
        return {icon, {{left, inner.position.y}, {inner.max().x - pad * 0.5f - left, inner.size.y}}};
    }
    // The label's strip is a third of the face, the icon the square above it.
    const float strip = inner.size.y * 0.32f;
    const float side = std::max(0.0f, std::min(inner.size.x - 2.0f * pad, inner.size.y - strip - pad * 1.5f));
    const UiRect icon{{inner.center().x - side * 0.5f, inner.position.y + pad}, glm::vec2(side)};
    return {icon, {{inner.position.x, inner.max().y - strip - pad * 0.25f}, {inner.size.x, strip}}};
}

float faceRadius(glm::vec2 size, float scale) { return std::min(std::min(size.x, size.y) * 0.25f, 14.0f * scale); }

}  // namespace iron
