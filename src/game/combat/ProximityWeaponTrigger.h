#pragma once
// What WeaponController11 and WeaponController1 share: whenever either of two objects is closer
// than 60 units, the current launcher is asked to fire one second later. Not a component type of
// its own.

#include <vector>

#include "platform/core/ComponentKit.h"

namespace ironshift {

// What the two trigger types share; not a component type of its own.
class ProximityWeaponTrigger : public iron::Component {
public:
    std::vector<iron::ObjectRef> WeaponLists;  // launcher objects
    int CurrentWeapon = 0;                     // the launcher that fires
    std::vector<iron::ObjectRef> target;       // entries 0 and 1 are watched

    // What the delayed call names: fires the current launcher.
    void Weapon();
    void LaunchWeapon(int index);
    void LaunchWeapon();

    void onFrame();

protected:
    template <class T>
    static void describeTrigger(iron::TypeBuilder<T>& t);
};

}  // namespace ironshift
