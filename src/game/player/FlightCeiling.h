#pragma once
// The sky over the city has a roof: the player's current form (the form the player controller on
// the "controls" object names) is held at or under `height`, however it climbs (the take-off, the
// stick, a pitched-up cruise). The city's edge volumes reach above it, so the edge fails the level
// at every height a form can fly.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class FlightCeiling : public iron::Component {
public:
    float height = 150.0f;  // m above the ground

    // After every frame handler has moved the form, before the picture and the next physics step.
    void onLateFrame();

    static void describe(iron::TypeBuilder<FlightCeiling>& t);
};

}  // namespace ironshift
