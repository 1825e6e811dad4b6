#pragma once
// The fly controller of the plane form. Its two flags are shared by the whole program: the
// fly-mode switch of the player controller sets and clears them, the controller reads them.

#include "game/player/FlyStep.h"
#include "platform/core/ComponentKit.h"

namespace ironshift {

class PlaneControler : public iron::Component {
public:
    // The form keeps moving forward while flying.
    static bool plane_trans_check;
    // The form climbs (the first two seconds after take-off).
    static bool plane_trans_up_check;

    // Restores the program-start values (both false).
    static void resetStatics();
    // Makes the flags reachable as "PlaneControler"."plane_trans_check" and "PlaneControler"."plane_trans_up_check".
    static void registerStatics(iron::TypeRegistry& registry);

    // Scene units per frame: forward along the form's own z, the climb along its own y.
    static constexpr FlySteps kSteps{1.0f, 0.2f};

    // Clears both flags: every level starts on the ground.
    void onStart();
    // Moves its own object while the flags say so.
    void onFrame();

    static void describe(iron::TypeBuilder<PlaneControler>& t);
};

}  // namespace ironshift
