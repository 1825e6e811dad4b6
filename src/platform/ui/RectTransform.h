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
#include "platform/ui/Canvas.h"
#include "platform/ui/CompactPlacement.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UprightPlacement.h"

namespace iron {

class RectTransform : public Component, public RectPlacement {
public:
    // Stretches the rect over its whole parent.
    void fillParent();
    static void describe(TypeBuilder<RectTransform>& t);
};

}  // namespace iron
