#pragma once
// The player's weapon set, on the object tagged "controls" beside the player controller. While
// the fire button is held it moves the current launcher onto the current form's "rocketnozzle",
// makes that form the launcher's owner and asks it to fire every frame (the launcher's cadence
// and magazine decide what comes out); the weapon-switch button cycles through the weapons the
// scene lists, the robot's weapon models and the button's icon. Each weapon is a row of the
// weapon table (game/combat/Weapons.h), which says where its launcher, model and icon are.

#include <string>
#include <vector>

#include "platform/core/ComponentKit.h"

namespace ironshift {

struct WeaponRow;

class WeaponController : public iron::Component {
public:
    std::vector<std::string> weapons;  // the weapon table's rows by name; a weapon's number is its place here
    int CurrentWeapon = 0;             // the current weapon number
    iron::ObjectRef weaponsbuttons;    // the switch button; its Image shows the icon

    // The fire button's press (true) and release (false).
    void onfireweapon(bool setcheckfire);
    // Aligns the current launcher with the player's muzzle point and asks it to fire.
    void fireweapon();
    // The next of the listed weapons.
    void changeweaponsystem();
    // Makes `index` current and fires it.
    void LaunchWeapon(int index);
    // Fires the current weapon, if it names a launcher.
    void LaunchWeapon();

    void onStart();
    void onFrame();

    // Weapon `index`'s launcher object; none for a number past the list or a name that is no weapon.
    iron::ObjectRef launcher(int index) const;

    static void describe(iron::TypeBuilder<WeaponController>& t);

private:
    // The row of weapon `index`, or null.
    const WeaponRow* row(int index) const;
    // The row of the current weapon; a missing reference when it names none.
    const WeaponRow& currentRow() const;

    bool checkfire = false;
};

// Shared by the weapon-set controllers: fires launcher `index` of `lists` if there is one.
void launchWeaponOf(const std::vector<iron::ObjectRef>& lists, int index);

}  // namespace ironshift
