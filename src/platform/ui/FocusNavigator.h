#pragma once
// The keyboard's and gamepad's focus on every screen. Each frame, after touches and key bindings,
// it finds the topmost FocusScope on screen and keeps one of its buttons focused: the arrows, Tab
// (Shift+Tab back), the D-pad and the left stick move the focus to the nearest control that way
// (Tab in the layout's order); Enter, Space (where the scope lets it) and A press it; Escape, the back key and B press the
// scope's `back` button when it has one (an ad's X), and otherwise are left to the screen's own
// back key. A key or button already taken by a key binding this frame is not used again. A touch
// or a click hides the ring until the next key; the UI renderer draws it.

#include <optional>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/UiLayout.h"

namespace iron {

class FocusScope;

class FocusNavigator : public System {
public:
    // The world's navigator (installed with the engine's systems); null in a bare world.
    static FocusNavigator* find(const World& world);

    void inputPhase(World& world) override;

    // The focused control, or null when no scope is on screen.
    ObjectRef focused() const;
    // Whether the ring shows (no touch since the last key).
    bool ringShown() const { return ringShown_; }
    // Hides the ring until the next key, as a touch does.
    void hideRing() { ringShown_ = false; }
    // Where the ring goes in a layout of the screen: the focused control's rect, when it shows.
    std::optional<UiElement> ringAround(const std::vector<UiElement>& elements) const;

private:
    ObjectRef scope_;
    Ref<FocusScope> ownScope_;  // a scope that moves its focus itself
    ObjectRef focused_;
    bool ringShown_ = true;
    bool moved_ = false;  // the player moved the focus in this scope
    std::vector<std::pair<ObjectRef, ObjectRef>> remembered_;  // scopes covered by another, and their focus
};

}  // namespace iron
