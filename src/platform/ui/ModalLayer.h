#pragma once
// Marks a dialog or a full-screen ad: while it is on screen it holds the screen. Every press,
// click, touch and bound key meant for a widget drawn before it (under it) goes nowhere; only
// the dialog's own widgets and whatever is drawn after it (another dialog opened over it, an
// ad) take input. The hit tests, the key bindings and the touch joystick all read it here, so a
// dialog needs no checks in the buttons behind it.

#include <cstddef>
#include <vector>

#include "platform/core/ComponentKit.h"
#include "platform/ui/UiLayout.h"

namespace iron {

class ModalLayer : public Component {
public:
    static void describe(TypeBuilder<ModalLayer>& t);
};

// The index in `elements` (drawing order) from which widgets take input: the topmost element
// that carries an enabled ModalLayer, or 0 when no modal layer is on screen.
std::size_t inputFloor(const std::vector<UiElement>& elements);
// Whether a modal layer is on screen.
bool modalOpen(const std::vector<UiElement>& elements);
// Whether `object` is laid out under the topmost modal layer, so it takes no input now.
bool underModal(const std::vector<UiElement>& elements, const ObjectRef& object);

}  // namespace iron
