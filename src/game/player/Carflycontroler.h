#pragma once
// The fly controller of the car and monster-truck form. Its two flags are shared by the whole program: the
// fly-mode switch of the player controller sets and clears them, the controller reads them.

#include "platform/core/World.h"

namespace ironshift {

class Carflycontroler : public iron::Component {
public:
    // The form keeps moving forward while flying.
    static bool car_trans_check;
    // The form climbs (the first two seconds after take-off).
    static bool car_trans_up_check;

    // Restores the program-start values (both false).
    static void resetStatics();
    // Makes the flags reachable as "Carflycontroler"."car_trans_check" and "Carflycontroler"."car_trans_up_check".
    static void registerStatics(iron::TypeRegistry& registry);

    static void describe(iron::TypeBuilder<Carflycontroler>& t);
};

}  // namespace ironshift
