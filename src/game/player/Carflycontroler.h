#pragma once
// The fly controller of the car and monster-truck form. Its flags and what it does with them: FlyController.h.

#include "game/player/FlyController.h"

namespace ironshift {

class Carflycontroler : public FlyController<Carflycontroler> {
public:
    static constexpr FlyNames kNames{"Carflycontroler", "car_trans_check", "car_trans_up_check"};
    // Scene units per frame: forward along the form's own z, the climb along its own y.
    static constexpr FlySteps kSteps{0.8f, 0.2f};
    // The form keeps moving forward while flying.
    static inline bool& car_trans_check = forward;
    // The form climbs (the first two seconds after take-off).
    static inline bool& car_trans_up_check = climb;
};

}  // namespace ironshift
