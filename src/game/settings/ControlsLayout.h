#pragma once
// The level's controls laid out as the player set them: the stick's size and side, and for a
// left-handed player the fire buttons and pedals mirrored to the other side of the screen. It
// follows a change made on the settings screen while the level is paused.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"

namespace ironshift {

class ControlsLayout : public iron::Component {
public:
    std::vector<iron::ObjectRef> mirrored;  // the widgets a left-handed layout mirrors
    // Pairs (first, second, first, second...) of mirrored widgets that trade places afterwards,
    // so the steering pedals still read left, right.
    std::vector<iron::ObjectRef> keepOrder;
    iron::ObjectRef joystick;              // carries the TouchJoystick

    void onStart();
    void onFrame();

    static void describe(iron::TypeBuilder<ControlsLayout>& t);

private:
    struct Placed {
        iron::ObjectRef object;
        bool compact = false;  // the widget's CompactPlacement, not its RectTransform
        glm::vec2 anchorMin, anchorMax, pivot, position;
        bool upright = false;  // the widget's UprightPlacement
    };
    void apply();

    std::vector<Placed> authored_;
    glm::vec4 authoredArea_{0.0f};
    bool captured_ = false;
    int applied_ = -1;
};

}  // namespace ironshift
