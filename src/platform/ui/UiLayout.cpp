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
};

void visit(const SceneObject& object, Frame frame, glm::vec2 screen, std::vector<UiElement>& out) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* canvas = object.getComponent<Canvas>().get()) {
        frame.scale = canvasScale(screen, canvas->referenceResolution, canvas->matchWidthOrHeight);
        frame.rect = {glm::vec2(0.0f), screen / frame.scale};
        out.push_back({object.ref(), {glm::vec2(0.0f), screen}, frame.scale});
    } else if (RectTransform* rt = object.getComponent<RectTransform>().get()) {
        frame.rect = placeRect(frame.rect, *rt);
        out.push_back({object.ref(), {frame.rect.position * frame.scale, frame.rect.size * frame.scale}, frame.scale});
    }
    for (const ObjectRef& child : object.transform().children()) {
        if (const SceneObject* c = child.get()) visit(*c, frame, screen, out);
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
    const glm::vec2 lo = parent.position + rt.anchorMin * parent.size;
    const glm::vec2 hi = parent.position + rt.anchorMax * parent.size;
    const glm::vec2 size = glm::max(hi - lo + rt.sizeDelta, glm::vec2(0.0f));
    const glm::vec2 pivotAt = lo + (hi - lo) * rt.pivot + rt.anchoredPosition;
    return {pivotAt - rt.pivot * size, size};
}

std::vector<UiElement> layoutUi(const World& world, glm::vec2 screen) {
    std::vector<UiElement> out;
    const float scale = canvasScale(screen, kDefaultReference, kDefaultMatch);
    const Frame root{{glm::vec2(0.0f), screen / scale}, scale};
    for (const ObjectRef& r : world.roots()) {
        if (const SceneObject* o = r.get()) visit(*o, root, screen, out);
    }
    return out;
}

}  // namespace iron
