#pragma once
// The fly controller of the helicopter form. Its flags and what it does with them: FlyController.h.

#include "game/player/FlyController.h"

namespace ironshift {

class Helicoptercontroler : public FlyController<Helicoptercontroler> {
public:
    static constexpr FlyNames kNames{"Helicoptercontroler", "heli_trans_check", "heli_trans_up_check"};
    // Scene units per frame: forward along the form's own z, the climb along its own y.
    static constexpr FlySteps kSteps{0.7f, 0.2f};
    // The form keeps moving forward while flying.
    static inline bool& heli_trans_check = forward;
    // The form climbs (the first two seconds after take-off).
    static inline bool& heli_trans_up_check = climb;
};

}  // namespace ironshift
