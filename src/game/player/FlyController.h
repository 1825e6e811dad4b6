#pragma once
// What every form's fly controller is. Its two flags are shared by the whole program: the player
// controller's fly switch sets and clears them (forward: the form keeps moving forward while
// flying; climb: it climbs, the first two seconds after take-off), and the controller moves its
// own object by its form's steps each frame while they say so. Both are false at program start
// and whenever a controller starts: every level starts on the ground.
//
// A form's controller derives from FlyController<itself> and gives its names and steps:
//     static constexpr FlyNames kNames{"Carflycontroler", "car_trans_check", "car_trans_up_check"};
//     static constexpr FlySteps kSteps{0.8f, 0.2f};  // scene units per frame
//     static inline bool& car_trans_check = forward;  // the flags under their own names
//     static inline bool& car_trans_up_check = climb;

#include "game/player/FlyStep.h"
#include "platform/core/ComponentKit.h"
#include "platform/core/Time.h"

namespace ironshift {

// The type's name, and the names its flags are reachable under ("type"."forward").
struct FlyNames {
    const char* type;
    const char* forward;
    const char* climb;
};

template <class Self>
class FlyController : public iron::Component {
public:
    static inline bool forward = false;
    static inline bool climb = false;

    // Restores the program-start values (both false).
    static void resetStatics() {
        forward = false;
        climb = false;
    }
    // Makes the flags reachable under the type's names, with one reset.
    static void registerStatics(iron::TypeRegistry& registry) {
        registry.addStatic<Self>(Self::kNames.forward, &forward);
        registry.addStatic<Self>(Self::kNames.climb, &climb);
        registry.addStaticReset(&FlyController::resetStatics);
    }
    static void describe(iron::TypeBuilder<Self>& t) { t.name(Self::kNames.type); }

    // Clears both flags.
    void onStart() { resetStatics(); }
    // Moves its own object while the flags say so, as far as the time scale lets it.
    void onFrame() { flyStep(transform(), Self::kSteps, forward, climb, time().timeScale); }
};

}  // namespace ironshift
