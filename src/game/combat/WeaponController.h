#pragma once
// The player's weapon set, on the object tagged "controls" beside the player controller. While
// the fire button is held it moves the current launcher onto the current form's "rocketnozzle",
// makes that form the launcher's owner and asks it to fire every frame (the launcher's cadence
// and magazine decide what comes out); the weapon-switch button cycles through the four weapons,
// the robot's weapon models and the button's icon.

#include <vector>

#include "platform/core/ComponentKit.h"

namespace ironshift {

class WeaponController : public iron::Component {
public:
    std::vector<iron::ObjectRef> WeaponLists;     // one launcher object per weapon number
    std::vector<iron::ObjectRef> roboweaponlist;  // the robot's weapon models, same numbering
    int CurrentWeapon = 0;                        // the current weapon number
    std::vector<iron::Sprite> images;             // the switch button's icon per weapon
    iron::ObjectRef weaponsbuttons;               // the switch button; its Image shows the icon

    // The fire button's press (true) and release (false).
    void onfireweapon(bool setcheckfire);
    // Aligns the current launcher with the player's muzzle point and asks it to fire.
    void fireweapon();
    // The next of the four weapons.
    void changeweaponsystem();
    // Makes `index` current and fires it.
    void LaunchWeapon(int index);
    // Fires the current weapon, if it names a launcher.
    void LaunchWeapon();

    void onStart();
    void onFrame();

    static void describe(iron::TypeBuilder<WeaponController>& t);

private:
    bool checkfire = false;
};

// Shared by the weapon-set controllers: fires launcher `index` of `lists` if there is one.
void launchWeaponOf(const std::vector<iron::ObjectRef>& lists, int index);

}  // namespace ironshift
