#pragma once
// Keeps its object where the player's current form stands (the form the player controller on the
// "controls" object names), so effects that play round the player, such as the transformation
// holograms, can be placed once in the scene as its children.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class StayWithPlayer : public iron::Component {
public:
    void onLateFrame();

    static void describe(iron::TypeBuilder<StayWithPlayer>& t);
};

}  // namespace ironshift
