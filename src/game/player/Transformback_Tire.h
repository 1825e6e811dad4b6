#pragma once
// Spins a bike wheel with the bike's speed: every frame it turns its own object about its local
// x axis by the physics step x 10 x the bike's signed speed, in degrees, so the wheel rolls
// backwards while the bike does and stands while the bike stands.

#include "platform/core/ComponentKit.h"
#include "platform/packages/BikeController.h"

namespace ironshift {

class Transformback_Tire : public iron::Component {
public:
    iron::Ref<iron::BikeController> bikeScript;  // the bike whose speed the wheel follows

    // Turns the wheel.
    void onFrame();

    static void describe(iron::TypeBuilder<Transformback_Tire>& t);
};

}  // namespace ironshift
