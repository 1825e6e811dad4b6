#pragma once
// The fly controller of the plane form. Its flags and what it does with them: FlyController.h.

#include "game/player/FlyController.h"

namespace ironshift {

class PlaneControler : public FlyController<PlaneControler> {
public:
    static constexpr FlyNames kNames{"PlaneControler", "plane_trans_check", "plane_trans_up_check"};
    // Scene units per frame: forward along the form's own z, the climb along its own y.
    static constexpr FlySteps kSteps{1.0f, 0.2f};
    // The form keeps moving forward while flying.
    static inline bool& plane_trans_check = forward;
    // The form climbs (the first two seconds after take-off).
    static inline bool& plane_trans_up_check = climb;
};

}  // namespace ironshift
