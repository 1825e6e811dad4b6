#pragma once
// Where a widget sits on screen. Units are reference pixels of the enclosing Canvas, with the
// origin at the top left and y growing downwards (as touches and the overlay count them).
//
// The rect is placed inside its parent's rect: the anchors pick two points of the parent as
// fractions ((0, 0) its top left, (1, 1) its bottom right); the rect spans the distance between
// them plus `sizeDelta`, and its pivot (a fraction of the rect itself) sits at `anchoredPosition`
// from the anchors' point under the pivot. Equal anchors give a fixed-size rect pinned to one
// point; anchors (0, 0) and (1, 1) with a zero size delta fill the parent.

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"

namespace iron {

// The placement of a rect in its parent's rect (see above): what a RectTransform holds, and what
// a CompactPlacement holds in its place on a compact canvas.
struct RectPlacement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Names the placement's fields on a component type that carries one.
    template <class T>
    static void describeFields(TypeBuilder<T>& t) {
        t.field("anchorMin", &RectPlacement::anchorMin)
            .field("anchorMax", &RectPlacement::anchorMax)
            .field("pivot", &RectPlacement::pivot)
            .field("anchoredPosition", &RectPlacement::anchoredPosition)
            .field("sizeDelta", &RectPlacement::sizeDelta);
    }
};

class RectTransform : public Component, public RectPlacement {
public:
    // Stretches the rect over its whole parent.
    void fillParent();
    static void describe(TypeBuilder<RectTransform>& t);
};

// The root of a widget tree: scales its reference resolution to the screen. The scale blends
// between fitting the width (match 0) and the height (match 1) on a logarithmic scale, so a
// screen twice as wide and half as tall keeps the scale of 1 at match 0.5.
class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    // Below this usable size, in reference pixels (narrower or shorter: a larger interface scale,
    // an odd window), the widgets' CompactPlacements apply. Zero never.
    glm::vec2 compactBelow{0.0f};
    // The largest interface scale this canvas takes (a screen that cannot hold more); zero: any.
    float maxInterfaceScale = 0.0f;

    static void describe(TypeBuilder<Canvas>& t);
};

}  // namespace iron

namespace iron {

// Where a widget sits on a compact canvas (see Canvas::compactBelow), in place of its
// RectTransform's fields: a screen rearranges what no longer fits side by side, and keeps its
// usual layout wherever there is room for it.
class CompactPlacement : public Component, public RectPlacement {
public:
    static void describe(TypeBuilder<CompactPlacement>& t);
};

// Where a widget sits on a canvas taller than it is wide (a phone held upright), in place of its
// RectTransform's and CompactPlacement's fields: the controls stack down the narrow screen.
class UprightPlacement : public Component, public RectPlacement {
public:
    static void describe(TypeBuilder<UprightPlacement>& t);
};

// A list that stacks its active children top to bottom, `spacing` apart, starting from its
// `first` child: children above it, or below the list's rect, are left out (neither drawn nor
// touched), so a list longer than the screen scrolls by moving `first`. Each child keeps its own
// height and its horizontal placement.
class ScrollList : public Component {
public:
    float spacing = 0.0f;
    int first = 0;

    static void describe(TypeBuilder<ScrollList>& t);
};

}  // namespace iron
