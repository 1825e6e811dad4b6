#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalLayer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {

template <class T>
bool hasEnabled(const SceneObject& o) {
    for (const Ref<T>& c : o.getComponents<T>()) {
        if (c->enabled()) return true;
    }
    return false;
}

bool isControl(const SceneObject& o) { return hasEnabled<Button>(o) || hasEnabled<HoldButton>(o) || hasEnabled<Slider>(o); }

bool takesTouches(const SceneObject& o) {
    if (isControl(o)) return true;
    for (const Ref<Image>& i : o.getComponents<Image>()) {
        if (i->enabled() && i->raycastTarget) return true;
    }
    for (const Ref<Text>& t : o.getComponents<Text>()) {
        if (t->enabled() && t->raycastTarget) return true;
    }
    return false;
}

template <class T>
Ref<T> firstEnabled(const SceneObject& o) {
    for (const Ref<T>& c : o.getComponents<T>()) {
        if (c->enabled()) return c;
    }
    return {};
}

}  // namespace

ObjectRef hitTest(const std::vector<UiElement>& elements, glm::vec2 point) {
    // Under an open dialog nothing takes a press, wherever it lands: the dialog holds the screen.
    const auto floor = elements.rend() - static_cast<std::ptrdiff_t>(inputFloor(elements));
    for (auto it = elements.rbegin(); it != floor; ++it) {
        const SceneObject* o = it->object.get();
        if (o == nullptr || !it->rect.contains(point) || !takesTouches(*o)) continue;
        // A label or icon inside a button passes the press to the button.
        for (ObjectRef at = it->object; const SceneObject* a = at.get(); at = a->transform().parent()) {
            if (isControl(*a)) return at;
        }
        return {};
    }
    return {};
}

const UiInput* UiInput::find(const World& world) { return world.findSystem<UiInput>(); }

void UiInput::inputPhase(World& world) {
    const InputState& input = world.input();
    if (input.touches().empty()) return;
    std::vector<UiElement> elements;
    bool laidOut = false;
    for (const Touch& t : input.touches()) {
        switch (t.phase) {
            case Touch::Phase::Began:
                if (!laidOut) elements = layoutUi(world, input.screenSize()), laidOut = true;
                fingerUp(t.id);  // an end we never saw
                if (modalOpen(elements)) dialogFingers_.insert(t.id);
                fingerDown(world, elements, t.id, t.position);
                break;
            case Touch::Phase::Moved:
            case Touch::Phase::Stationary:
                if (auto d = drags_.find(t.id); d != drags_.end()) drag(d->second, t.position);
                resumeHold(world, t.id);
                break;
            case Touch::Phase::Ended:
                fingerUp(t.id);
                dialogFingers_.erase(t.id);
                break;
        }
    }
}

void UiInput::fingerDown(World& world, const std::vector<UiElement>& elements, int finger, glm::vec2 at) {
    const ObjectRef target = hitTest(elements, at);
    const SceneObject* o = target.get();
    if (o == nullptr) return;
    if (Ref<HoldButton> hold = firstEnabled<HoldButton>(*o)) {
        world.dispatch(*hold, "hold", [&] {
            if (hold->hold()) holds_[finger] = hold;
        });
    } else if (Ref<Button> button = firstEnabled<Button>(*o)) {
        world.dispatch(*button, "press", [&] { button->press(); });
    } else if (Ref<Slider> slider = firstEnabled<Slider>(*o); slider && slider->interactable) {
        const ObjectRef self = slider->objectRef();
        const auto e = std::find_if(elements.begin(), elements.end(), [&](const UiElement& u) { return u.object == self; });
        if (e == elements.end()) return;
        drags_[finger] = {slider, e->rect};
        drag(drags_[finger], at);
    }
}

void UiInput::resumeHold(World& world, int finger) {
    const auto h = holds_.find(finger);
    if (h == holds_.end()) return;
    HoldButton* b = h->second.get();
    if (b == nullptr || b->held() || !b->interactable || !b->isActiveAndEnabled()) return;
    world.dispatch(*b, "hold", [&] { b->hold(); });
}

void UiInput::fingerUp(int finger) {
    if (auto h = holds_.find(finger); h != holds_.end()) {
        const Ref<HoldButton> hold = h->second;
        holds_.erase(h);
        if (HoldButton* b = hold.get()) b->world().dispatch(*b, "release", [&] { b->release(); });
    }
    drags_.erase(finger);
}

void UiInput::drag(const Drag& d, glm::vec2 at) {
    Slider* slider = d.slider.get();
    if (slider == nullptr || d.bar.size.x <= 0.0f || !slider->interactable || !slider->object().activeInHierarchy()) return;
    const float t = std::clamp((at.x - d.bar.position.x) / d.bar.size.x, 0.0f, 1.0f);
    slider->setValue(slider->minValue + (slider->maxValue - slider->minValue) * t);
}

}  // namespace iron
