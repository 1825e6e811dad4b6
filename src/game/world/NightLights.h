#pragma once
// Lights that are only on at night: the object it sits on (a car's headlight beams and the pools
// they throw on the road) stays on in the night mode and switches itself off in every other.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class NightLights : public iron::Component {
public:
    static constexpr int kNightMode = 2;  // "LevelNum" of the night environment

    void onStart();

    static void describe(iron::TypeBuilder<NightLights>& t);
};

}  // namespace ironshift
