#include "game/settings/ControlsLayout.h"

#include <utility>

#include "platform/packages/TouchJoystick.h"
#include "platform/settings/PlayerSettings.h"

namespace ironshift {

using namespace iron;

void ControlsLayout::onStart() { apply(); }

void ControlsLayout::onFrame() {
    const PlayerSettings* s = PlayerSettings::find(world());
    if (s != nullptr && s->revision() != applied_) apply();
}

void ControlsLayout::apply() {
    const PlayerSettings* s = PlayerSettings::find(world());
    if (s == nullptr) return;
    applied_ = s->revision();
    const Ref<TouchJoystick> stick = joystick ? joystick->getComponent<TouchJoystick>() : Ref<TouchJoystick>{};
    if (!captured_) {
        // What the scene authored, so each change starts from it and mirroring twice is no mirror.
        captured_ = true;
        for (const ObjectRef& o : mirrored) {
            if (!o) continue;
            if (Ref<RectTransform> r = o->getComponent<RectTransform>()) {
                authored_.push_back({o, r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition});
            }
        }
        if (stick) authoredArea_ = stick->area;
    }
    const bool leftHanded = s->get(setting::kLeftHanded) != 0;
    for (const Placed& p : authored_) {
        if (!p.object) continue;
        Ref<RectTransform> r = p.object->getComponent<RectTransform>();
        if (!r) continue;
        r->anchorMin = p.anchorMin;
        r->anchorMax = p.anchorMax;
        r->pivot = p.pivot;
        r->anchoredPosition = p.position;
        if (!leftHanded) continue;
        r->anchorMin.x = 1.0f - p.anchorMax.x;
        r->anchorMax.x = 1.0f - p.anchorMin.x;
        r->pivot.x = 1.0f - p.pivot.x;
        r->anchoredPosition.x = -p.position.x;
    }
    if (leftHanded) {
        for (std::size_t i = 0; i + 1 < keepOrder.size(); i += 2) {
            if (!keepOrder[i] || !keepOrder[i + 1]) continue;
            Ref<RectTransform> a = keepOrder[i]->getComponent<RectTransform>();
            Ref<RectTransform> b = keepOrder[i + 1]->getComponent<RectTransform>();
            if (!a || !b) continue;
            std::swap(a->anchorMin, b->anchorMin);
            std::swap(a->anchorMax, b->anchorMax);
            std::swap(a->pivot, b->pivot);
            std::swap(a->anchoredPosition, b->anchoredPosition);
        }
    }
    if (stick) {
        stick->sizeScale = static_cast<float>(s->get(setting::kStickSize)) / 100.0f;
        stick->area = authoredArea_;
        if (s->get(setting::kStickSide) == 1) stick->area.x = 1.0f - authoredArea_.x - authoredArea_.z;
    }
}

void ControlsLayout::describe(TypeBuilder<ControlsLayout>& t) {
    t.name("ControlsLayout")
        .field("mirrored", &ControlsLayout::mirrored)
        .field("keepOrder", &ControlsLayout::keepOrder)
        .field("joystick", &ControlsLayout::joystick);
}

}  // namespace ironshift
