#pragma once
// The fly controller of the robot form. Its flags and what it does with them: FlyController.h.
// They bear the same names as the car controller's flags but are separate variables.

#include "game/player/FlyController.h"

namespace ironshift {

class Roboflycontroler : public FlyController<Roboflycontroler> {
public:
    static constexpr FlyNames kNames{"Roboflycontroler", "car_trans_check", "car_trans_up_check"};
    // Scene units per frame: forward along the form's own z, the climb along its own y.
    static constexpr FlySteps kSteps{0.001f, 0.2f};
    // The form keeps moving forward while flying.
    static inline bool& car_trans_check = forward;
    // The form climbs (the first two seconds after take-off).
    static inline bool& car_trans_up_check = climb;
};

}  // namespace ironshift
