/*
 * Places the level's control widgets by the player's settings, starting each time from a copy of
 * what the scene authored. onStart applies the settings once, and onFrame does so again when their
 * revision differs from the one applied last. The first apply() that finds settings captures the
 * placements and the stick's area. Every apply() then writes the captured placements back, plain
 * or mirrored, and only afterwards swaps the keepOrder pairs, so it can be repeated without the
 * changes adding up.
 */
#include "game/settings/ControlsLayout.h"

#include <utility>

#include "platform/core/World.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/settings/PlayerSettings.h"

namespace ironshift {

using namespace iron;

namespace {

// A widget's placement as authored, or its mirror image across the screen's middle.
template <class Placement, class Authored>
void place(Placement& r, const Authored& p, bool mirror) {
    r.anchorMin = p.anchorMin;
    r.anchorMax = p.anchorMax;
    r.pivot = p.pivot;
    r.anchoredPosition = p.position;
    if (!mirror) return;
    // The edges trade roles in the mirror: anchors from 0.7 to 0.9 become 0.1 to 0.3. Flipping
    // each in place would leave the minimum above the maximum.
    r.anchorMin.x = 1.0f - p.anchorMax.x;
    r.anchorMax.x = 1.0f - p.anchorMin.x;
    r.pivot.x = 1.0f - p.pivot.x;
    // An offset of -20 from an anchor on the right becomes 20 from its mirror image on the left.
    r.anchoredPosition.x = -p.position.x;
}

template <class Placement>
void swapPlaces(SceneObject& a, SceneObject& b) {
    Ref<Placement> x = a.getComponent<Placement>();
    Ref<Placement> y = b.getComponent<Placement>();
    // Both widgets need this kind of placement; if one lacks it, neither is moved.
    if (!x || !y) return;
    std::swap(x->anchorMin, y->anchorMin);
    std::swap(x->anchorMax, y->anchorMax);
    std::swap(x->pivot, y->pivot);
    std::swap(x->anchoredPosition, y->anchoredPosition);
}

}  // namespace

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
        // A widget gives up to three entries, one for each kind of placement it has, and the two
        // flags tell apply() which one to write back.
        for (const ObjectRef& o : mirrored) {
            if (!o) continue;
            if (Ref<RectTransform> r = o->getComponent<RectTransform>()) {
                authored_.push_back({o, false, r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition});
            }
            if (Ref<CompactPlacement> c = o->getComponent<CompactPlacement>()) {
                authored_.push_back({o, true, c->anchorMin, c->anchorMax, c->pivot, c->anchoredPosition});
            }
            if (Ref<UprightPlacement> u = o->getComponent<UprightPlacement>()) {
                // The last value sets upright; the order here must follow the fields of Placed.
                authored_.push_back({o, false, u->anchorMin, u->anchorMax, u->pivot, u->anchoredPosition, true});
            }
        }
        if (stick) authoredArea_ = stick->area;
    }
    // The stick and the fire buttons never share a side: either setting moves both, so the
    // stick on the right puts the buttons on the left, and the buttons on the left the stick on
    // the right.
    const bool leftHanded = s->get(setting::kLeftHanded) != 0 || s->get(setting::kStickSide) == 1;
    for (const Placed& p : authored_) {
        if (p.upright) {
            if (Ref<UprightPlacement> u = p.object ? p.object->getComponent<UprightPlacement>() : Ref<UprightPlacement>{}) {
                place(*u, p, leftHanded);
            }
        } else if (p.compact) {
            if (Ref<CompactPlacement> c = p.object ? p.object->getComponent<CompactPlacement>() : Ref<CompactPlacement>{}) {
                place(*c, p, leftHanded);
            }
        } else if (Ref<RectTransform> r = p.object ? p.object->getComponent<RectTransform>() : Ref<RectTransform>{}) {
            place(*r, p, leftHanded);
        }
    }
    // Mirroring reverses a pair: pedals at 0.1 and 0.2 land on 0.9 and 0.8, and the swap makes
    // that 0.8 and 0.9. Both widgets must be in mirrored too, since the loop above is what undoes
    // the previous swap.
    if (leftHanded) {
        // An odd widget at the end of the list has no partner and is left out.
        for (std::size_t i = 0; i + 1 < keepOrder.size(); i += 2) {
            if (!keepOrder[i] || !keepOrder[i + 1]) continue;
            swapPlaces<RectTransform>(*keepOrder[i], *keepOrder[i + 1]);
            swapPlaces<CompactPlacement>(*keepOrder[i], *keepOrder[i + 1]);
            swapPlaces<UprightPlacement>(*keepOrder[i], *keepOrder[i + 1]);
        }
    }
    if (stick) {
        // The setting is a percentage: 150 gives a scale of 1.5.
        stick->sizeScale = static_cast<float>(s->get(setting::kStickSize)) / 100.0f;
        stick->area = authoredArea_;
        // x is the area's left edge and z its width, as fractions: an area at 0.1 that is 0.3 wide
        // moves to 0.6.
        if (leftHanded) stick->area.x = 1.0f - authoredArea_.x - authoredArea_.z;
    }
}

void ControlsLayout::describe(TypeBuilder<ControlsLayout>& t) {
    t.name("ControlsLayout")
        .field("mirrored", &ControlsLayout::mirrored)
        .field("keepOrder", &ControlsLayout::keepOrder)
        .field("joystick", &ControlsLayout::joystick);
}

}  // namespace ironshift
