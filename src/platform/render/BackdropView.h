#pragma once
// Marks the scene camera's view as a backdrop behind menus: it is drawn at the Low quality level
// (no shadows, half the window's size, scaled up) whatever the player chose, so the screens over
// it cost little; the player's choice returns with the next scene's camera.

#include "platform/core/ComponentKit.h"

namespace iron {

class BackdropView : public Component {
public:
    static void describe(TypeBuilder<BackdropView>& t);
};

// Whether the active scene's main camera carries an enabled BackdropView.
bool backdropShown(const World& world);

}  // namespace iron
