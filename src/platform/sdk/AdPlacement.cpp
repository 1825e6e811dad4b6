#include "platform/sdk/AdPlacement.h"

#include <array>

#include "platform/ui/UiInput.h"
#include "platform/ui/WidgetKinds.h"

namespace iron {

namespace {

// Ads lay out against the widgets' default reference screen.
constexpr glm::vec2 kReference{1280.0f, 720.0f};
constexpr float kReferenceMatch = 0.5f;
// Room kept between an ad and what it must not cover, in pixels (as between two touch targets).
constexpr float kMargin = 8.0f;

bool within(const UiRect& outer, const UiRect& inner) {
    return inner.position.x >= outer.position.x - 0.5f && inner.position.y >= outer.position.y - 0.5f &&
           inner.max().x <= outer.max().x + 0.5f && inner.max().y <= outer.max().y + 0.5f;
}

bool meets(const UiRect& a, const UiRect& b) {
    const glm::vec2 lo = glm::max(a.position, b.position), hi = glm::min(a.max(), b.max());
    return hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f;
}

bool isAncestorOf(const ObjectRef& a, const ObjectRef& b) {
    for (ObjectRef p = b->transform().parent(); p; p = p->transform().parent()) {
        if (p == a) return true;
    }
    return false;
}

}  // namespace

bool isAdWidget(const ObjectRef& object) {
    for (ObjectRef p = object; p; p = p->transform().parent()) {
        if (p->name().rfind("HouseAd", 0) == 0) return true;
    }
    return false;
}

std::optional<UiRect> clearBannerRect(const std::vector<UiElement>& laidOut, glm::vec2 screen, int placement,
                                      std::optional<UiRect> slot, const std::vector<UiRect>& otherAds) {
    // What must stay clear: every control (by its touch area), every label and gauge the player
    // sees, and the other ads: two ads over each other hide one another's close X.
    std::vector<UiRect> keep;
    for (const UiRect& r : otherAds) keep.push_back({r.position - glm::vec2(kMargin), r.size + glm::vec2(2.0f * kMargin)});
    for (std::size_t i = 0; i < laidOut.size(); ++i) {
        const UiElement& e = laidOut[i];
        if (isAdWidget(e.object)) continue;
        const bool control = isControl(*e.object);
        if (!control && !hasText(*e.object) && !showsAnAmount(*e.object)) continue;
        bool hidden = false;
        for (std::size_t j = i + 1; j < laidOut.size() && !hidden; ++j) {
            hidden = !isAdWidget(laidOut[j].object) && hidesWhatIsUnder(laidOut[j]) && !isAncestorOf(e.object, laidOut[j].object) &&
                     within(laidOut[j].rect, e.rect);
        }
        if (hidden) continue;
        const UiRect r = control ? touchArea(e, screen) : e.rect;
        keep.push_back({r.position - glm::vec2(kMargin), r.size + glm::vec2(2.0f * kMargin)});
    }
    // The card's close X takes a fingertip's area, which may stand out past a low banner.
    const float overhang = kMinTouchSize * 0.25f;
    const auto clear = [&](const UiRect& r) {
        if (!within({glm::vec2(0.0f), screen}, r)) return false;
        const UiRect reach{r.position - glm::vec2(overhang), r.size + glm::vec2(2.0f * overhang)};
        for (const UiRect& k : keep) {
            if (meets(k, reach)) return false;
        }
        return true;
    };
    if (slot && clear(*slot)) return slot;
    const float scale = canvasScale(screen, kReference, kReferenceMatch);
    const bool big = placement == 0 || placement == 1;
    const glm::vec2 size = (big ? glm::vec2(300.0f, 250.0f) : glm::vec2(640.0f, 80.0f)) * scale;
    const float inset = (big ? 16.0f : 0.0f) * scale;
    // Anchors as fractions of the free room on each axis: the usual place first.
    std::vector<glm::vec2> anchors;
    if (big) {
        const glm::vec2 first = placement == 1 ? glm::vec2(0.0f, 0.0f) : glm::vec2(1.0f, 0.0f);
        anchors = {first, {1.0f - first.x, 0.0f}, {first.x, 1.0f}, {1.0f - first.x, 1.0f}, {first.x, 0.5f}, {1.0f - first.x, 0.5f}};
    } else {
        anchors = {{0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    }
    for (float shrink : {1.0f, 0.85f, 0.7f}) {
        const glm::vec2 s = size * shrink;
        const glm::vec2 room = screen - s - glm::vec2(2.0f * inset);
        if (room.x < 0.0f || room.y < 0.0f) continue;
        for (glm::vec2 a : anchors) {
            const UiRect r{glm::vec2(inset) + room * a, s};
            if (clear(r)) return r;
        }
    }
    return std::nullopt;
}

}  // namespace iron
