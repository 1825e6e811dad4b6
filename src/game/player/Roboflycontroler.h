#pragma once
// The fly controller of the robot form. Its two flags are shared by the whole program: the
// fly-mode switch of the player controller sets and clears them, the controller reads them.
// They bear the same names as the car controller's flags but are separate variables.

#include "platform/core/World.h"

namespace ironshift {

class Roboflycontroler : public iron::Component {
public:
    // The form keeps moving forward while flying.
    static bool car_trans_check;
    // The form climbs (the first two seconds after take-off).
    static bool car_trans_up_check;

    // Restores the program-start values (both false).
    static void resetStatics();
    // Makes the flags reachable as "Roboflycontroler"."car_trans_check" and "Roboflycontroler"."car_trans_up_check".
    static void registerStatics(iron::TypeRegistry& registry);

    static void describe(iron::TypeBuilder<Roboflycontroler>& t);
};

}  // namespace ironshift
