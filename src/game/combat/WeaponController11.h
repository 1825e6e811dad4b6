#pragma once
// Automatic triggers: whenever either of two objects is closer than 60 units, the current
// launcher is asked to fire one second later (a delayed call of "Weapon" in every such frame;
// the launcher's cadence and magazine decide which requests become shots). WeaponController11
// and WeaponController1 are two component types that behave alike.

#include <vector>

#include "game/combat/ProximityWeaponTrigger.h"
#include "game/combat/WeaponController1.h"
#include "platform/core/ComponentKit.h"

namespace ironshift {

class WeaponController11 : public ProximityWeaponTrigger {
public:
    static void describe(iron::TypeBuilder<WeaponController11>& t);
};

}  // namespace ironshift
