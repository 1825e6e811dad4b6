#pragma once
// The floor under the level: nothing falls for ever. Once the player's current form (tagged
// "Player") sinks below `floorHeight` the failure dialog is asked for, as a fail zone does; any
// other moving body down there is removed.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class FallFloor : public iron::Component {
public:
    float floorHeight = -50.0f;  // m; well under the ground

    void onPhysicsStep();
    static void describe(iron::TypeBuilder<FallFloor>& t);

private:
    bool failed_ = false;  // the failure has been asked for in this level
};

}  // namespace ironshift
