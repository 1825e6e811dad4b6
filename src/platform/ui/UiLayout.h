#pragma once
// Laying out the widget tree: which widgets are on screen this frame, in drawing order, and the
// pixel rect of each. Drawing and hit tests both read this one list, so what the player sees is
// what takes the touch.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.h"

namespace iron {

class RectTransform;
struct RectPlacement;

// An axis-aligned rect: top-left corner and size.
struct UiRect {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return position + size; }
    glm::vec2 center() const { return position + size * 0.5f; }
    // Inside or on the left/top edge; the right and bottom edges belong to the neighbour.
    bool contains(glm::vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// One object with a RectTransform that is active in the hierarchy, and where it is.
struct UiElement {
    ObjectRef object;
    UiRect rect;      // pixels
    float scale = 1;  // pixels per reference pixel (text sizes scale by it)
};

// The player's interface scale (a world service): every canvas's scale is multiplied by it, so
// its widgets and text are drawn larger and its usable area, in reference pixels, shrinks by as
// much. Without one, canvases keep their own scale.
struct InterfaceScale {
    float factor = 1.0f;
};

// The smallest a control is drawn and takes touches, in pixels (CSS pixels in the browser): a
// fingertip. Buttons smaller than this on some screen or interface scale are drawn this large.
inline constexpr float kMinTouchSize = 48.0f;

// Pixels per reference pixel for a screen.
float canvasScale(glm::vec2 screen, glm::vec2 referenceResolution, float matchWidthOrHeight);
// The rect placed by `rt` (a RectTransform, or a compact placement) inside `parent` (both in the
// same units).
UiRect placeRect(const UiRect& parent, const RectPlacement& rt);
// Every on-screen object in drawing order (parents before children, siblings in order), for a
// screen of `screen` pixels. A button or hold button placed smaller than kMinTouchSize either way
// is grown about its centre to it and kept on the screen (its children lay out in the grown
// rect), unless it is `drawnSmall`. Objects without a RectTransform pass their parent's rect on;
// objects above any Canvas lay out against a default 1280x720 reference. The world's
// InterfaceScale, if any, enlarges every canvas (and only canvases).
std::vector<UiElement> layoutUi(const World& world, glm::vec2 screen);

}  // namespace iron
