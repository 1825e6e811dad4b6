#pragma once
// Touches on widgets, in the frame's input phase. A finger that goes down presses the topmost
// widget under it: a Button is pressed, a HoldButton held until that finger lifts (a hold button
// that vanishes under the finger lets go, and is held again once it is back while the finger is
// still down), a Slider follows the finger. A widget that takes touches but is no control (a panel,
// a non-interactable button) swallows the press, so nothing underneath a dialog is pressed through
// it. While a dialog marked as a ModalLayer is on screen, only it and what is drawn after it take
// presses at all.

#include <unordered_map>
#include <unordered_set>

#include "platform/core/World.h"
#include "platform/ui/UiLayout.h"

namespace iron {

class HoldButton;
class Slider;

// Where a control takes touches on a screen of `screen` pixels: its rect, grown about its centre
// to at least kMinTouchSize each way (a slider also by its knob, which stands out past the bar's
// ends), then moved back onto the screen as far as it fits. The layout already draws buttons that
// large; a small drawing (an ad's close X in a corner, `drawnSmall`) is still a finger's size to hit.
UiRect touchArea(const UiElement& control, glm::vec2 screen);

// The control a press at `point` lands on: the topmost element that takes touches (a control by
// its touch area, anything else by its rect) and then the nearest Button, HoldButton or Slider on
// it or above it; a press on a slider's row that meets no other control is that slider's. Null
// when the press lands on nothing, on a widget that only blocks, or under the topmost modal layer.
ObjectRef hitTest(const std::vector<UiElement>& elements, glm::vec2 point, glm::vec2 screen);

class UiInput : public System {
public:
    void inputPhase(World& world) override;

    // Fingers that hold a hold button or drag a slider.
    std::size_t capturedFingers() const { return holds_.size() + drags_.size(); }
    // Whether the finger went down while a modal layer was on screen: it belongs to the dialog
    // until it lifts, so nothing under the dialog (the touch joystick) follows it.
    bool takenByDialog(int finger) const { return dialogFingers_.contains(finger); }
    // The ui input of a world, if it has one.
    static const UiInput* find(const World& world);

private:
    void fingerDown(World& world, const std::vector<UiElement>& elements, glm::vec2 screen, int finger, glm::vec2 at);
    void fingerUp(int finger);
    // Holds the finger's hold button again if it let go while hidden and can be held now.
    void resumeHold(World& world, int finger);
    // A slider under a finger, and where its bar was when the finger came down: the drag follows
    // that bar even if the layout changes under it (the interface scale's own slider). A finger
    // that came down on the bar sets the value under it; one on the knob or the row moves the
    // value from what it was by as much as the finger moves.
    struct Drag {
        Ref<Slider> slider;
        UiRect bar;
        bool fromValue = false;
        float startX = 0.0f;
        float startValue = 0.0f;
    };
    static void drag(const Drag& d, glm::vec2 at);

    std::unordered_map<int, Ref<HoldButton>> holds_;
    std::unordered_map<int, Drag> drags_;
    std::unordered_set<int> dialogFingers_;
};

}  // namespace iron
