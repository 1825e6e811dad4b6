#pragma once
// An automatic trigger (ProximityWeaponTrigger); it behaves as WeaponController11 does.

#include "game/combat/ProximityWeaponTrigger.h"

namespace ironshift {

class WeaponController1 : public ProximityWeaponTrigger {
public:
    static void describe(iron::TypeBuilder<WeaponController1>& t);
};

}  // namespace ironshift
