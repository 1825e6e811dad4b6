/*
 * Turns touches into presses, holds and slider drags. A new touch lays the widgets out and
 * hit-tests them from the topmost down; the control found is pressed, held or dragged. Holds and
 * drags are kept by finger id, so several fingers work at once and later touch events reach the
 * control their finger started on, wherever it has moved. Lifting the finger releases the hold and
 * forgets the drag.
 */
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

// Ignores `interactable`: a slider that cannot be dragged still takes the press, and nothing
// beneath it gets it.
bool isControl(const SceneObject& o) { return hasEnabled<Button>(o) || hasEnabled<HoldButton>(o) || hasEnabled<Slider>(o); }

// Decides what can stop a press: controls do by being enabled, while images and texts must also be
// raycast targets.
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

// The slider whose row `row` is, if one is on screen.
ObjectRef sliderOfRow(const std::vector<UiElement>& elements, const ObjectRef& row) {
    // The first match in drawing order wins; sliders without a row are passed over, so an empty
    // `row` matches none.
    for (const UiElement& e : elements) {
        const SceneObject* o = e.object.get();
        if (o == nullptr) continue;
        if (const Ref<Slider> s = firstEnabled<Slider>(*o); s && s->row && s->row == row) return e.object;
    }
    return {};
}

// Pushes [lo, lo + size) back inside [0, limit) as far as it fits.
float keptOn(float lo, float size, float limit) { return size >= limit ? 0.0f : std::clamp(lo, 0.0f, limit - size); }

}  // namespace

// The area is widened for the knob, grown about its centre to the minimum size, then moved, not
// cut, to stay on screen. A bar 200 by 20 at x 0 with a handle has a knob radius of 15: it becomes
// 230 wide from x -15, then shifts to 0.
UiRect touchArea(const UiElement& control, glm::vec2 screen) {
    UiRect r = control.rect;
    if (const SceneObject* o = control.object.get(); o != nullptr && firstEnabled<Slider>(*o)) {
        const Ref<Slider> s = firstEnabled<Slider>(*o);
        if (s->showHandle) {
            const float knob = r.size.y * 0.75f;  // the knob's radius, as drawn
            r.position.x -= knob;
            r.size.x += 2.0f * knob;
        }
    }
    const glm::vec2 grown = glm::max(r.size, glm::vec2(kMinTouchSize));
    r.position -= (grown - r.size) * 0.5f;
    r.size = grown;
    r.position.x = keptOn(r.position.x, r.size.x, screen.x);
    r.position.y = keptOn(r.position.y, r.size.y, screen.y);
    return r;
}

ObjectRef hitTest(const std::vector<UiElement>& elements, glm::vec2 point, glm::vec2 screen) {
    // Under an open dialog nothing takes a press, wherever it lands: the dialog holds the screen.
    const auto floor = elements.rend() - static_cast<std::ptrdiff_t>(inputFloor(elements));
    // Walks from the last drawn element down to the input floor: with 5 elements and a floor of 3
    // it tries 4, then 3.
    for (auto it = elements.rbegin(); it != floor; ++it) {
        const SceneObject* o = it->object.get();
        if (o == nullptr || !takesTouches(*o)) continue;
        if (!(isControl(*o) ? touchArea(*it, screen) : it->rect).contains(point)) continue;
        // A label or icon inside a button passes the press to the button.
        for (ObjectRef at = it->object; const SceneObject* a = at.get(); at = a->transform().parent()) {
            if (isControl(*a)) return at;
        }
        // Reached only when no ancestor is a control, so a button standing in a slider's row keeps
        // its own press.
        for (ObjectRef at = it->object; const SceneObject* a = at.get(); at = a->transform().parent()) {
            if (ObjectRef slider = sliderOfRow(elements, at)) return slider;
        }
        // The topmost element hit ends the search even without a control, so a plain panel shields
        // what lies behind it.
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
                // Layout runs at most once per call, and only if a touch began; drags and holds do
                // not need it.
                if (!laidOut) elements = layoutUi(world, input.screenSize()), laidOut = true;
                fingerUp(t.id);  // an end we never saw
                // Noted before the press is delivered, since that press may close the dialog.
                if (modalOpen(elements)) dialogFingers_.insert(t.id);
                fingerDown(world, elements, input.screenSize(), t.id, t.position);
                break;
            case Touch::Phase::Moved:
            case Touch::Phase::Stationary:
                if (auto d = drags_.find(t.id); d != drags_.end()) drag(d->second, t.position);
                // Runs for fingers that rest as well as those that move, so a hold can resume
                // under a still finger.
                resumeHold(world, t.id);
                break;
            case Touch::Phase::Ended:
                fingerUp(t.id);
                dialogFingers_.erase(t.id);
                break;
        }
    }
}

void UiInput::fingerDown(World& world, const std::vector<UiElement>& elements, glm::vec2 screen, int finger, glm::vec2 at) {
    const ObjectRef target = hitTest(elements, at, screen);
    const SceneObject* o = target.get();
    if (o == nullptr) return;
    // An object with several controls answers with one: the hold button first, then the button,
    // then the slider.
    if (Ref<HoldButton> hold = firstEnabled<HoldButton>(*o)) {
        world.dispatch(*hold, "hold", [&] {
            // The finger is remembered only if the button accepted the hold, so a refused one gets
            // no release later.
            if (hold->hold()) holds_[finger] = hold;
        });
    } else if (Ref<Button> button = firstEnabled<Button>(*o)) {
        world.dispatch(*button, "press", [&] { button->press(); });
    } else if (Ref<Slider> slider = firstEnabled<Slider>(*o); slider && slider->interactable) {
        const ObjectRef self = slider->objectRef();
        // The press may have landed on the row or the grown area, so the slider's own bar is
        // looked up; without one there is no drag.
        const auto e = std::find_if(elements.begin(), elements.end(), [&](const UiElement& u) { return u.object == self; });
        if (e == elements.end()) return;
        // A press on the bar makes the value jump to the finger; one outside it drags from the
        // current value. The rect is the one at the press and stays fixed for the whole drag.
        drags_[finger] = {slider, e->rect, !e->rect.contains(at), at.x, slider->value};
        drag(drags_[finger], at);
    }
}

// Holds again a button that let go while its finger stayed down, once it is interactable and
// active. The entry stays either way, so the next event tries again.
void UiInput::resumeHold(World& world, int finger) {
    const auto h = holds_.find(finger);
    if (h == holds_.end()) return;
    HoldButton* b = h->second.get();
    if (b == nullptr || b->held() || !b->interactable || !b->isActiveAndEnabled()) return;
    world.dispatch(*b, "hold", [&] { b->hold(); });
}

void UiInput::fingerUp(int finger) {
    if (auto h = holds_.find(finger); h != holds_.end()) {
        // Copied and erased before the release runs, so the handler finds no hold left for this
        // finger. A button that is gone is just dropped.
        const Ref<HoldButton> hold = h->second;
        holds_.erase(h);
        if (HoldButton* b = hold.get()) b->world().dispatch(*b, "release", [&] { b->release(); });
    }
    drags_.erase(finger);
}

void UiInput::drag(const Drag& d, glm::vec2 at) {
    Slider* slider = d.slider.get();
    // A zero-width bar would divide by zero. The drag itself is kept, so it goes on if the slider
    // becomes usable again.
    if (slider == nullptr || d.bar.size.x <= 0.0f || !slider->interactable || !slider->object().activeInHierarchy()) return;
    const float range = slider->maxValue - slider->minValue;
    if (d.fromValue) {
        // Over a range of 0 to 10 and a bar 200 wide, a start at 4 moved 50 right gives 6.5;
        // setValue clamps the overshoot.
        slider->setValue(d.startValue + range * (at.x - d.startX) / d.bar.size.x);
        return;
    }
    // For the same range with the bar starting at x 100, a finger at 150 gives 0.25 and so 2.5.
    const float t = std::clamp((at.x - d.bar.position.x) / d.bar.size.x, 0.0f, 1.0f);
    slider->setValue(slider->minValue + range * t);
}

}  // namespace iron
