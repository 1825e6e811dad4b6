#pragma once
// A world with the platform types and helpers to build widget trees: a canvas, rects under it,
// buttons that count their presses, and touches fed through the world's input as the runtime
// feeds them.

#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformTypes.h"
#include "platform/app/run/EngineSystems.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"

namespace iron {
inline void PrintTo(const UiRect& r, std::ostream* os) {
    *os << "{" << r.position.x << ", " << r.position.y << " / " << r.size.x << " x " << r.size.y << "}";
}
}  // namespace iron

namespace uitest {

using namespace iron;

// Counts the calls that button bindings make to it.
class Counter : public Component {
public:
    int downs = 0, ups = 0;
    void down() { ++downs; }
    void up() { ++ups; }
    static void describe(TypeBuilder<Counter>& t) { t.name("Counter").method("down", &Counter::down).method("up", &Counter::up); }
};

struct Placement {
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
};

// A world of widgets; plain, so tables of cases can make a fresh one per case.
class UiWorld {
public:
    UiWorld() {
        registerPlatformTypes(registry);
        registry.add<Counter>();
        installEngineSystems(world);
    }

    ObjectRef canvas(glm::vec2 reference = {1280.0f, 720.0f}, float match = 0.5f) {
        ObjectRef o = world.createObject("Canvas");
        Canvas& c = *o->addComponent<Canvas>();
        c.referenceResolution = reference;
        c.matchWidthOrHeight = match;
        return o;
    }
    ObjectRef rect(const std::string& name, ObjectRef parent, const Placement& p) {
        ObjectRef o = world.createObject(name, parent);
        RectTransform& rt = *o->addComponent<RectTransform>();
        rt.anchorMin = p.anchorMin;
        rt.anchorMax = p.anchorMax;
        rt.pivot = p.pivot;
        rt.anchoredPosition = p.position;
        rt.sizeDelta = p.size;
        return o;
    }
    // A fixed-size rect whose top left sits at `topLeft` of the canvas.
    ObjectRef box(const std::string& name, ObjectRef parent, glm::vec2 topLeft, glm::vec2 size) {
        return rect(name, parent, {{0, 0}, {0, 0}, {0, 0}, topLeft, size});
    }
    ObjectRef button(const std::string& name, ObjectRef parent, glm::vec2 topLeft, glm::vec2 size) {
        ObjectRef o = box(name, parent, topLeft, size);
        o->addComponent<Image>();
        o->addComponent<Button>();
        return o;
    }
    int presses(const ObjectRef& o) { return o->getComponent<Button>()->pressCount(); }

    const UiElement* element(const std::vector<UiElement>& elements, const ObjectRef& o) {
        for (const UiElement& e : elements) {
            if (e.object == o) return &e;
        }
        return nullptr;
    }
    UiRect layoutOf(const ObjectRef& o, glm::vec2 screen) {
        const auto elements = layoutUi(world, screen);
        const UiElement* e = element(elements, o);
        return e ? e->rect : UiRect{glm::vec2(-1.0f), glm::vec2(-1.0f)};
    }

    // A finger event, taken in the next frame.
    void touch(int id, glm::vec2 at, Touch::Phase phase) { world.input().queueTouch({id, at, phase}); }
    void tap(glm::vec2 at, int id = 0) {
        touch(id, at, Touch::Phase::Began);
        touch(id, at, Touch::Phase::Ended);
        world.step(0.02f);
    }
    void frame() { world.step(0.02f); }

    TypeRegistry registry;
    World world{registry};
};

class UiTest : public ::testing::Test, public UiWorld {};

}  // namespace uitest
