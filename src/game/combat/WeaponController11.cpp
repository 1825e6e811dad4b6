#include "game/combat/WeaponController11.h"

#include "game/combat/CombatLookups.h"
#include "game/combat/WeaponController.h"
#include "platform/core/World.h"

namespace ironshift {

namespace {

// A watched object closer than this sets the trigger off.
constexpr float kRange = 60.0f;
// The launcher is asked this long after the watched object was seen in range.
constexpr float kDelaySeconds = 1.0f;

}  // namespace

void ProximityWeaponTrigger::onFrame() {
    // While time stands still no call would come due: a call a frame would only pile up for the
    // moment time runs again.
    if (time().deltaTime <= 0.0f) return;
    const glm::vec3 here = transform().position();
    for (std::size_t i = 0; i < 2; ++i) {
        if (glm::distance(here, entry(target, i, "target")->transform().position()) < kRange) invoke("Weapon", kDelaySeconds);
    }
}

void ProximityWeaponTrigger::Weapon() { LaunchWeapon(); }

void ProximityWeaponTrigger::LaunchWeapon(int index) {
    CurrentWeapon = index;
    LaunchWeapon();
}

void ProximityWeaponTrigger::LaunchWeapon() { launchWeaponOf(WeaponLists, CurrentWeapon); }

template <class T>
void ProximityWeaponTrigger::describeTrigger(iron::TypeBuilder<T>& t) {
    using P = ProximityWeaponTrigger;
    // The name "Weapon" must stay the same here and in onFrame's invoke, which refers to the
    // method by it.
    t.field("WeaponLists", &P::WeaponLists)
        .field("CurrentWeapon", &P::CurrentWeapon)
        .field("target", &P::target)
        .method("Weapon", &P::Weapon)
        .method("LaunchWeapon", static_cast<void (P::*)(int)>(&P::LaunchWeapon))
        .method("LaunchWeapon", static_cast<void (P::*)()>(&P::LaunchWeapon));
}

void WeaponController11::describe(iron::TypeBuilder<WeaponController11>& t) {
    t.name("WeaponController11");
    describeTrigger(t);
}

void WeaponController1::describe(iron::TypeBuilder<WeaponController1>& t) {
    t.name("WeaponController1");
    describeTrigger(t);
}

}  // namespace ironshift
