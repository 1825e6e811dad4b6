/*
 * Fires and cycles the player's weapons, which the scene lists by name and the weapon table
 * resolves to paths. The fire button only sets checkfire; while it is set, onFrame calls
 * fireweapon, which places the launcher before LaunchWeapon asks it to shoot. Firing and switching
 * throw when CurrentWeapon names no row, whereas a direct LaunchWeapon call then does nothing.
 */
#include "game/combat/WeaponController.h"

#include "game/combat/CombatLookups.h"
#include "game/combat/WeaponLauncher11.h"
#include "game/combat/Weapons.h"
#include "game/player/PlayerForms.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace ironshift {

// An index outside the list or an empty entry fires nothing: with three launchers, both -1 and 3
// return early. A listed object is expected to carry a WeaponLauncher11.
void launchWeaponOf(const std::vector<iron::ObjectRef>& lists, int index) {
    if (index < 0 || index >= static_cast<int>(lists.size())) return;
    const iron::SceneObject* launcher = lists[static_cast<std::size_t>(index)].get();
    if (launcher == nullptr) return;
    launcher->getComponent<WeaponLauncher11>()->Shoot();
}

// Null covers two cases, a number outside the list and a listed name the table lacks. The pointer
// leads into the table itself, so it is good only while that table lives.
const WeaponRow* WeaponController::row(int index) const {
    if (index < 0 || index >= static_cast<int>(weapons.size())) return nullptr;
    return Weapons::of(world()).find(weapons[static_cast<std::size_t>(index)]);
}

const WeaponRow& WeaponController::currentRow() const {
    const WeaponRow* current = row(CurrentWeapon);
    if (current == nullptr) {
        throw iron::MissingReference("weapons[" + std::to_string(CurrentWeapon) + "] names no weapon");
    }
    return *current;
}

iron::ObjectRef WeaponController::launcher(int index) const {
    const WeaponRow* weapon = row(index);
    return weapon != nullptr ? world().findByPath(weapon->launcher) : iron::ObjectRef{};
}

void WeaponController::onStart() {
    checkfire = false;
    // A name the table lacks is the scene's mistake: said once here, and that weapon never fires.
    for (const std::string& name : weapons) {
        if (Weapons::of(world()).find(name) == nullptr) log("WeaponController: no weapon named " + name);
    }
}

void WeaponController::onFrame() {
    if (checkfire) fireweapon();
}

// Only records the button's state; shots come from onFrame, so a press and release between two
// frames fires nothing.
void WeaponController::onfireweapon(bool setcheckfire) { checkfire = setcheckfire; }

void WeaponController::fireweapon() {
    log("firebutton");
    const iron::ObjectRef form = getComponent<RoboTransformControler_KR38>()->getcurrent_objplayer();
    const iron::Transform& nozzle = form->transform().find("rocketnozzle")->transform();
    const iron::ObjectRef current = world().findByPath(currentRow().launcher);
    iron::SceneObject& weapon = *current;
    // Done on every firing frame and ahead of LaunchWeapon, so the shot starts from where the
    // nozzle is now.
    weapon.transform().setPosition(nozzle.position());
    weapon.transform().setEulerAngles(nozzle.eulerAngles());
    // Its shots leave the form that fires them, as the fire button's rocket does: they belong to
    // that form and so never go off against its own collider.
    if (const iron::Ref<WeaponLauncher11> launcher11 = weapon.getComponent<WeaponLauncher11>()) launcher11->Owner = form;
    LaunchWeapon();
}

void WeaponController::changeweaponsystem() {
    const int count = static_cast<int>(weapons.size());
    // Wraps after the last weapon: with four listed, 2 becomes 3 and 3 becomes 0. An empty list
    // also gives 0, which currentRow then rejects.
    CurrentWeapon = CurrentWeapon + 1 >= count ? 0 : CurrentWeapon + 1;
    const std::string& form = getComponent<RoboTransformControler_KR38>()->getcurrent_objplayer()->name();
    // The robot shows the weapon it carries ("robo" is an older name of its object).
    const PlayerForm* armed = playerForm(world(), form);
    // Looked up for every form and before any model is hidden, so a bad name throws with the
    // models untouched, though CurrentWeapon has already advanced.
    const WeaponRow& current = currentRow();
    if (form == "robo" || (armed != nullptr && armed->armed)) {
        // Hiding all listed models first leaves just the current one showing, whichever was
        // visible before.
        for (int i = 0; i < count; ++i) {
            if (const WeaponRow* weapon = row(i)) world().findByPath(weapon->robotModel)->setActive(false);
        }
        world().findByPath(current.robotModel)->setActive(true);
    }
    weaponsbuttons->getComponent<iron::Image>()->sprite = iron::Sprite{current.icon};
}

// The number is stored unchecked and stays current for later shots; the robot's model and the
// button's icon do not change here.
void WeaponController::LaunchWeapon(int index) {
    CurrentWeapon = index;
    LaunchWeapon();
}

void WeaponController::LaunchWeapon() {
    const iron::ObjectRef current = launcher(CurrentWeapon);
    if (const iron::SceneObject* weapon = current.get()) weapon->getComponent<WeaponLauncher11>()->Shoot();
}

void WeaponController::describe(iron::TypeBuilder<WeaponController>& t) {
    using W = WeaponController;
    t.name("WeaponController")
        .field("weapons", &W::weapons)
        .field("CurrentWeapon", &W::CurrentWeapon)
        .field("weaponsbuttons", &W::weaponsbuttons)
        .state("checkfire", &W::checkfire)
        .method("onfireweapon", &W::onfireweapon)
        .method("fireweapon", &W::fireweapon)
        .method("changeweaponsystem", &W::changeweaponsystem)
        // Buttons pass the weapon number; the form without one fires the current weapon.
        .method("LaunchWeapon", static_cast<void (W::*)(int)>(&W::LaunchWeapon))
        .method("LaunchWeapon", static_cast<void (W::*)()>(&W::LaunchWeapon));
}

}  // namespace ironshift
