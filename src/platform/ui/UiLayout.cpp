#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace iron {

namespace {

constexpr glm::vec2 kDefaultReference{1280.0f, 720.0f};
constexpr float kDefaultMatch = 0.5f;

struct Frame {
    UiRect rect;  // reference pixels
    float scale;
    bool compact = false;
    bool upright = false;
};

// With a parent 200 wide at 0, both anchors and the pivot at 0.5, an offset of 10 and a sizeDelta
// of 40, the pivot lands at 110 and the left edge at 90. A negative size is cut to zero.
UiRect place(const UiRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 at, glm::vec2 sizeDelta) {
    const glm::vec2 lo = parent.position + anchorMin * parent.size;
    const glm::vec2 hi = parent.position + anchorMax * parent.size;
    const glm::vec2 size = glm::max(hi - lo + sizeDelta, glm::vec2(0.0f));
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + at;
    return {pivotAt - pivot * size, size};
}

struct Context {
    glm::vec2 screen;
    float factor;  // the interface scale
    std::vector<UiElement>& out;
};

// Where `object` sits in its parent's rect: its upright placement on an upright canvas, else its
// compact placement on a compact canvas.
UiRect placed(const SceneObject& object, const RectTransform& rt, const Frame& parent) {
    if (const UprightPlacement* u = parent.upright ? object.getComponent<UprightPlacement>().get() : nullptr) {
        return placeRect(parent.rect, *u);
    }
    const CompactPlacement* c = parent.compact ? object.getComponent<CompactPlacement>().get() : nullptr;
    return placeRect(parent.rect, c != nullptr ? static_cast<const RectPlacement&>(*c) : rt);
}

// Pushes [lo, lo + size) back inside [0, limit) as far as it fits.
float keptOn(float lo, float size, float limit) { return size >= limit ? 0.0f : std::clamp(lo, 0.0f, limit - size); }

// A button's rect (reference pixels) grown to a fingertip on screen: however small the screen or
// the interface scale makes it, what a finger presses is drawn at least that large. Buttons that
// ask to stay small (an ad's X) keep their rect; their touch area is grown instead.
UiRect fingerSized(const SceneObject& object, UiRect r, const Frame& frame, const Context& ctx) {
    const Button* b = object.getComponent<Button>().get();
    if (b == nullptr ? !object.getComponent<HoldButton>() : b->drawnSmall) return r;
    const glm::vec2 least(kMinTouchSize / frame.scale);
    if (r.size.x >= least.x && r.size.y >= least.y) return r;
    const glm::vec2 grown = glm::max(r.size, least);
    r.position -= (grown - r.size) * 0.5f;
    r.size = grown;
    const glm::vec2 view = ctx.screen / frame.scale;
    r.position.x = keptOn(r.position.x, r.size.x, view.x);
    r.position.y = keptOn(r.position.y, r.size.y, view.y);
    return r;
}

void visit(const SceneObject& object, Frame frame, const Context& ctx, const UiRect* stacked = nullptr);

// A scroll list's children, one under the other from its first, as many as fit.
void visitList(const SceneObject& list, const ScrollList& rows, const Frame& frame, const Context& ctx) {
    int index = 0;
    float y = frame.rect.position.y;
    for (const ObjectRef& child : list.transform().children()) {
        const SceneObject* c = child.get();
        if (c == nullptr || !c->activeInHierarchy()) continue;
        const RectTransform* rt = c->getComponent<RectTransform>().get();
        if (rt == nullptr || index++ < rows.first) continue;
        UiRect r = fingerSized(*c, placed(*c, *rt, frame), frame, ctx);
        if (y + r.size.y > frame.rect.max().y + 0.5f) break;
        r.position.y = y;
        visit(*c, frame, ctx, &r);
        y += r.size.y + rows.spacing;
    }
}

void visit(const SceneObject& object, Frame frame, const Context& ctx, const UiRect* stacked) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* canvas = object.getComponent<Canvas>().get()) {
        const float factor = canvas->maxInterfaceScale > 0.0f ? std::min(ctx.factor, canvas->maxInterfaceScale) : ctx.factor;
        frame.scale = canvasScale(ctx.screen, canvas->referenceResolution, canvas->matchWidthOrHeight) * factor;
        frame.rect = {glm::vec2(0.0f), ctx.screen / frame.scale};
        frame.compact = glm::any(glm::lessThan(frame.rect.size, canvas->compactBelow));
        frame.upright = frame.rect.size.y > frame.rect.size.x;
        ctx.out.push_back({object.ref(), {glm::vec2(0.0f), ctx.screen}, frame.scale});
    } else if (RectTransform* rt = object.getComponent<RectTransform>().get()) {
        frame.rect = stacked != nullptr ? *stacked : fingerSized(object, placed(object, *rt, frame), frame, ctx);
        ctx.out.push_back({object.ref(), {frame.rect.position * frame.scale, frame.rect.size * frame.scale}, frame.scale});
        if (const ScrollList* rows = object.getComponent<ScrollList>().get()) {
            visitList(object, *rows, frame, ctx);
            return;
        }
    }
    for (const ObjectRef& child : object.transform().children()) {
        if (const SceneObject* c = child.get()) visit(*c, frame, ctx);
    }
}

}  // namespace

float canvasScale(glm::vec2 screen, glm::vec2 referenceResolution, float matchWidthOrHeight) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms treats doubling and halving alike. For 2560x720 against 1280x720 the
    // logs are 1 and 0, so a match of 0.5 gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UiRect placeRect(const UiRect& parent, const RectPlacement& rt) {
    return place(parent, rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta);
}

std::vector<UiElement> layoutUi(const World& world, glm::vec2 screen) {
    std::vector<UiElement> out;
    const InterfaceScale* interface = world.services().find<InterfaceScale>();
    const float factor = interface != nullptr && interface->factor > 0.0f ? interface->factor : 1.0f;
    // Outside any canvas (the ad service's banners) the interface scale does not reach.
    const float scale = canvasScale(screen, kDefaultReference, kDefaultMatch);
    const Frame root{{glm::vec2(0.0f), screen / scale}, scale};
    const Context ctx{screen, factor, out};
    for (const ObjectRef& r : world.roots()) {
        if (const SceneObject* o = r.get()) visit(*o, root, ctx);
    }
    return out;
}

}  // namespace iron
