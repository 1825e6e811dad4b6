/*
 * Turns the fire button into repeated shots: onfireweapon sets a flag, and onFrame calls
 * fireweapon while it is up. CurrentWeapon is the number shared by the launchers, the robot's
 * models and the icons, so the three lists have to keep the same order. LaunchWeapon goes straight
 * to the launcher, without moving it or setting its owner, and so fires with the pose and owner it
 * already has.
 */
#include "game/combat/WeaponController.h"

#include "game/combat/CombatLookups.h"
#include "game/combat/WeaponLauncher11.h"
#include "game/player/PlayerForms.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace ironshift {

namespace {

constexpr int kWeapons = 4;

}  // namespace

void launchWeaponOf(const std::vector<iron::ObjectRef>& lists, int index) {
    // A number outside the list, such as -1 or the list's own size, and an empty entry both mean
    // no shot.
    if (index < 0 || index >= static_cast<int>(lists.size())) return;
    const iron::SceneObject* launcher = lists[static_cast<std::size_t>(index)].get();
    if (launcher == nullptr) return;
    launcher->getComponent<WeaponLauncher11>()->Shoot();
}

void WeaponController::onStart() { checkfire = false; }

void WeaponController::onFrame() {
    if (checkfire) fireweapon();
}

void WeaponController::onfireweapon(bool setcheckfire) { checkfire = setcheckfire; }

void WeaponController::fireweapon() {
    log("firebutton");
    // Asked for again on each call, because the form in use can change between frames.
    const iron::ObjectRef form = getComponent<RoboTransformControler_KR38>()->getcurrent_objplayer();
    const iron::Transform& nozzle = form->transform().find("rocketnozzle")->transform();
    iron::SceneObject& launcher = *entry(WeaponLists, static_cast<std::size_t>(CurrentWeapon), "WeaponLists");
    // The pose has to be set before the shot: Shoot reads the launcher's position and forward axis
    // when it spawns a projectile.
    launcher.transform().setPosition(nozzle.position());
    launcher.transform().setEulerAngles(nozzle.eulerAngles());
    // Its shots leave the form that fires them, as the fire button's rocket does: they belong to
    // that form and so never go off against its own collider.
    if (const iron::Ref<WeaponLauncher11> weapon = launcher.getComponent<WeaponLauncher11>()) weapon->Owner = form;
    launchWeaponOf(WeaponLists, CurrentWeapon);
}

void WeaponController::changeweaponsystem() {
    // The number wraps at kWeapons: 2 + 1 = 3 is kept, 3 + 1 = 4 becomes 0.
    CurrentWeapon = CurrentWeapon + 1 == kWeapons ? 0 : CurrentWeapon + 1;
    const std::string& form = getComponent<RoboTransformControler_KR38>()->getcurrent_objplayer()->name();
    // The robot shows the weapon it carries ("robo" is an older name of its object).
    const PlayerForm* row = playerForm(form);
    if (form == "robo" || (row != nullptr && row->armed)) {
        // Hiding the whole list first leaves one model showing, whichever was active before.
        for (const iron::ObjectRef& model : roboweaponlist) model->setActive(false);
        entry(roboweaponlist, static_cast<std::size_t>(CurrentWeapon), "roboweaponlist")->setActive(true);
    }
    weaponsbuttons->getComponent<iron::Image>()->sprite = entry(images, static_cast<std::size_t>(CurrentWeapon), "images");
}

// The number stays current afterwards, even if no launcher has it and nothing fires.
void WeaponController::LaunchWeapon(int index) {
    CurrentWeapon = index;
    LaunchWeapon();
}

void WeaponController::LaunchWeapon() { launchWeaponOf(WeaponLists, CurrentWeapon); }

void WeaponController::describe(iron::TypeBuilder<WeaponController>& t) {
    using W = WeaponController;
    t.name("WeaponController")
        .field("WeaponLists", &W::WeaponLists)
        .field("roboweaponlist", &W::roboweaponlist)
        .field("CurrentWeapon", &W::CurrentWeapon)
        .field("images", &W::images)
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
