#pragma once
// A control's face with an icon: the object's Image sprite is drawn as an icon with its Text as a
// short label (beside the icon on a wide face, under it on a squarish one), on a rounded panel.
// Code that swaps the Image's sprite (the weapon switch) swaps the icon.

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"
#include "platform/ui/UiLayout.h"

namespace iron {

class IconLabel : public Component {
public:
    glm::vec4 panel{0.2f, 0.22f, 0.27f, 0.92f};  // the panel's colour; the Image's colour tints the icon
    bool round = false;                           // a disc (a pill when wide) in place of a rounded rect

    static void describe(TypeBuilder<IconLabel>& t);
};

// Where a face's icon and label go.
struct FaceParts {
    UiRect icon;
    UiRect label;  // empty without a label
};

// The icon and label rects inside a face `rect`: a face at least 1.6 times as wide as high puts
// the label right of the icon, any other under it; without a label the icon takes the middle.
// `round` keeps both inside the disc.
FaceParts faceParts(const UiRect& rect, bool hasLabel, bool round);

// The corner radius of a control's rounded face of `size`: a quarter of its height, at most
// `14 * scale` pixels, so big panels keep a modest curve.
float faceRadius(glm::vec2 size, float scale);

}  // namespace iron
