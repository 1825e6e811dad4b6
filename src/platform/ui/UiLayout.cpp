#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace iron {

namespace {

constexpr glm::vec2 kDefaultReference{1280.0f, 720.0f};
constexpr float kDefaultMatch = 0.5f;

struct Frame {
    UiRect rect;  // reference pixels
    float scale;
    bool compact = false;
};

UiRect place(const UiRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 at, glm::vec2 sizeDelta) {
    const glm::vec2 lo = parent.position + anchorMin * parent.size;
    const glm::vec2 hi = parent.position + anchorMax * parent.size;
    const glm::vec2 size = glm::max(hi - lo + sizeDelta, glm::vec2(0.0f));
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + at;
    return {pivotAt - pivot * size, size};
}

void visit(const SceneObject& object, Frame frame, glm::vec2 screen, float factor, std::vector<UiElement>& out) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* canvas = object.getComponent<Canvas>().get()) {
        frame.scale = canvasScale(screen, canvas->referenceResolution, canvas->matchWidthOrHeight) * factor;
        frame.rect = {glm::vec2(0.0f), screen / frame.scale};
        frame.compact = glm::any(glm::lessThan(frame.rect.size, canvas->compactBelow));
        out.push_back({object.ref(), {glm::vec2(0.0f), screen}, frame.scale});
    } else if (RectTransform* rt = object.getComponent<RectTransform>().get()) {
        const CompactPlacement* c = frame.compact ? object.getComponent<CompactPlacement>().get() : nullptr;
        frame.rect = c != nullptr ? place(frame.rect, c->anchorMin, c->anchorMax, c->pivot, c->anchoredPosition, c->sizeDelta)
                                  : placeRect(frame.rect, *rt);
        out.push_back({object.ref(), {frame.rect.position * frame.scale, frame.rect.size * frame.scale}, frame.scale});
    }
    for (const ObjectRef& child : object.transform().children()) {
        if (const SceneObject* c = child.get()) visit(*c, frame, screen, factor, out);
    }
}

}  // namespace

float canvasScale(glm::vec2 screen, glm::vec2 referenceResolution, float matchWidthOrHeight) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UiRect placeRect(const UiRect& parent, const RectTransform& rt) {
    return place(parent, rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta);
}

std::vector<UiElement> layoutUi(const World& world, glm::vec2 screen) {
    std::vector<UiElement> out;
    const InterfaceScale* interface = world.services().find<InterfaceScale>();
    const float factor = interface != nullptr && interface->factor > 0.0f ? interface->factor : 1.0f;
    // Outside any canvas (the ad service's banners) the interface scale does not reach.
    const float scale = canvasScale(screen, kDefaultReference, kDefaultMatch);
    const Frame root{{glm::vec2(0.0f), screen / scale}, scale};
    for (const ObjectRef& r : world.roots()) {
        if (const SceneObject* o = r.get()) visit(*o, root, screen, factor, out);
    }
    return out;
}

}  // namespace iron
