#include "game/combat/DamageManager.h"

#include <cstdint>

#include "game/combat/CombatLookups.h"
#include "game/combat/RocketColisionChecker.h"
#include "game/level/GameDialogs_KR38.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace ironshift {

namespace {

// The player's remains are removed this long after its death.
constexpr float kPlayerRemovalSeconds = 1.5f;

// 32-bit subtraction that wraps instead of overflowing.
int minus(int a, int b) { return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)); }

}  // namespace

void HitPoints::resetPoints() {
    HP = startingPoints(object().tag());
    checkonetime = true;
}

void HitPoints::onStart() { checkonetime = true; }

void HitPoints::ApplyDamage(int damage) {
    if (HP < 0) return;  // at exactly 0 damage is still taken
    if (!HitSound.empty()) {
        const int pick = world().random().range(0, static_cast<int>(HitSound.size()));
        // Heard where the vehicle is, fading with distance like every other sound in the level.
        iron::AudioSource::playClipAtPoint(world(), HitSound[static_cast<std::size_t>(pick)], transform().position());
    }
    HP = minus(HP, damage);
    pointsChanged();
    if (HP <= 0 && checkonetime) Dead();
}

std::vector<iron::Ref<DamageManager>> DamageManager::otherForms() const {
    std::vector<iron::Ref<DamageManager>> out;
    if (object().tag() != "Player") return out;
    const iron::SceneObject* controls = world().findWithTag("controls").get();
    const iron::Ref<RoboTransformControler_KR38> player =
        controls != nullptr ? controls->getComponent<RoboTransformControler_KR38>() : iron::Ref<RoboTransformControler_KR38>{};
    if (!player) return out;
    bool mine = false;
    for (const iron::ObjectRef& form : player->players) {
        const iron::SceneObject* o = form.get();
        if (o == nullptr) continue;
        if (o == &object()) {
            mine = true;
            continue;
        }
        if (iron::Ref<DamageManager> points = o->getComponent<DamageManager>()) out.push_back(points);
    }
    if (!mine) out.clear();  // a "Player" that is not one of the forms keeps its own points
    return out;
}

void DamageManager::onEnable() {
    resetPoints();
    // A form taking over goes on with the player's points.
    for (const iron::Ref<DamageManager>& other : otherForms()) {
        if (!other->inPlay_) continue;
        HP = other->HP;
        checkonetime = other->checkonetime;
        break;
    }
    inPlay_ = true;
}

void DamageManager::pointsChanged() {
    for (const iron::Ref<DamageManager>& other : otherForms()) other->HP = HP;
}

int DamageManager::startingPoints(const std::string& tag) const {
    if (tag == "Player") return kPlayerPoints;
    if (tag == "tank") return 300;
    return 100;
}

void DamageManager::Dead() {
    if (object().tag() == "Player") {
        world().destroy(objectRef(), kPlayerRemovalSeconds);
        levelDialogs(world()).failBecause(failReason::kRobotDestroyed);
        log("attacked!!!");
        return;
    }
    // Cleared first: a vehicle whose wreck handler is missing is never counted.
    checkonetime = false;
    wreckHandler(world()).show_damgaecar(objectRef());
}

int DamageManager1::startingPoints(const std::string& tag) const { return tag == "tank" ? 300 : 100; }

template <class T>
static void describeHitPoints(iron::TypeBuilder<T>& t) {
    t.field("HitSound", &HitPoints::HitSound)
        .field("Effect", &HitPoints::Effect)
        .field("HP", &HitPoints::HP)
        .method("ApplyDamage", &HitPoints::ApplyDamage);
}

void DamageManager::describe(iron::TypeBuilder<DamageManager>& t) {
    t.name("DamageManager");
    describeHitPoints(t);
    t.state("checkonetime", &DamageManager::checkonetime);
}

void DamageManager1::describe(iron::TypeBuilder<DamageManager1>& t) {
    t.name("DamageManager1");
    describeHitPoints(t);
    t.state("checkonetime", &DamageManager1::checkonetime);
}

}  // namespace ironshift
