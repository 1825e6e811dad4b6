/*
 * Builds UI objects by adding rect, image, button and text components, and adjusts them later
 * given the object alone. button() puts the rect from widget(), an Image, a Button and the Text
 * from label() on one object, which is why place(), setText() and setColor() can each find their
 * component there. label() needs a live object, while the functions that adjust or search accept a
 * null one.
 */
#include "game/settings/SettingsWidgets.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ironshift::settingsui {

using namespace iron;

ObjectRef widget(World& world, const std::string& name, ObjectRef parent, glm::vec2 anchor, glm::vec2 pivot) {
    ObjectRef o = world.createObject(name, parent);
    RectTransform& r = *o->addComponent<RectTransform>();
    // Both anchors at one point keep the rect from stretching with its parent, so the size given
    // to place() is its full size.
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    return o;
}

ObjectRef filling(World& world, const std::string& name, ObjectRef parent) {
    ObjectRef o = world.createObject(name, parent);
    o->addComponent<RectTransform>()->fillParent();
    return o;
}

void place(const ObjectRef& o, glm::vec2 at, glm::vec2 size) {
    if (!o) return;
    if (Ref<RectTransform> r = o->getComponent<RectTransform>()) {
        r->anchoredPosition = at;
        r->sizeDelta = size;
    }
    // A button's text follows its height: a taller button for fingers keeps a readable size.
    if (o->getComponent<Button>()) {
        // The cast drops the fraction before the clamp: a height of 30 gives 19, 16 gives 10 and
        // is raised to 12, 50 gives 32 and is cut to 24. This replaces the size label() set.
        if (Ref<Text> t = o->getComponent<Text>()) t->fontSize = std::clamp(static_cast<int>(size.y * 0.65f), 12, 24);
    }
}

void label(const ObjectRef& o, const std::string& text, int size, bool centred, bool wrap) {
    Text& t = *o->addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = centred ? TextAlignment::MiddleCenter : TextAlignment::MiddleLeft;
    t.wrap = wrap;
}

ObjectRef button(World& world, const std::string& name, ObjectRef parent, const std::string& text, std::function<void()> press,
                 glm::vec2 anchor, glm::vec2 pivot) {
    ObjectRef o = widget(world, name, parent, anchor, pivot);
    o->addComponent<Image>()->color = kButton;
    o->addComponent<Button>()->addListener(std::move(press));
    label(o, text, 24, true);
    return o;
}

void setText(const ObjectRef& o, const std::string& text) {
    if (!o) return;
    if (Ref<Text> t = o->getComponent<Text>(); t && t->text != text) t->text = text;
}

void setColor(const ObjectRef& o, glm::vec4 color) {
    if (!o) return;
    if (Ref<Image> img = o->getComponent<Image>()) img->color = color;
}

ObjectRef child(const ObjectRef& o, const std::string& name) {
    if (!o) return {};
    // Searches direct children only, and the first match wins when siblings share a name.
    for (const ObjectRef& c : o->transform().children()) {
        if (c && c->name() == name) return c;
    }
    return {};
}

}  // namespace ironshift::settingsui
