#pragma once
// The fly controller of the bike form. Its two flags are shared by the whole program: the
// fly-mode switch of the player controller sets and clears them, the controller reads them.

#include "game/player/FlyStep.h"
#include "platform/core/ComponentKit.h"

namespace ironshift {

class BikeflyContrloler : public iron::Component {
public:
    // The form keeps moving forward while flying.
    static bool bike_trans_check;
    // The form climbs (the first two seconds after take-off).
    static bool bike_trans_up_check;

    // Restores the program-start values (both false).
    static void resetStatics();
    // Makes the flags reachable as "BikeflyContrloler"."bike_trans_check" and "BikeflyContrloler"."bike_trans_up_check".
    static void registerStatics(iron::TypeRegistry& registry);

    // Scene units per frame: forward along the form's own z, the climb along its own y.
    static constexpr FlySteps kSteps{0.7f, 0.3f};

    // Clears both flags: every level starts on the ground.
    void onStart();
    // Moves its own object while the flags say so.
    void onFrame();

    static void describe(iron::TypeBuilder<BikeflyContrloler>& t);
};

}  // namespace ironshift
