/*
 * Puts the state of a run into three forms: a digest of named values, a short level label and a
 * one-line outcome. All three look for the player controller in the world and take its absence to
 * mean that no level is being played, so each then returns early with the little that still holds.
 * Nothing here changes the world; the functions read the scene's components along with static
 * counters and the static level index, which is zero-based and is shown plus one.
 */
#include "game/replay/RunDigest.h"

#include "game/combat/DamageManager.h"
#include "game/combat/PlayerHealth.h"
#include "game/level/GameDialogs_KR38.h"
#include "game/level/TimeController.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "game/state/GlobalScripts.h"
#include "platform/core/World.h"

namespace ironshift {

namespace {

// A reference that no longer resolves counts as not showing, and an object that is itself active
// under an inactive parent does too.
bool showing(iron::World& world, const iron::ObjectRef& ref) {
    const iron::SceneObject* object = world.get(ref);
    return object != nullptr && object->activeInHierarchy();
}

// The level dialog on screen, or "" in play and outside a level.
std::string openDialog(iron::World& world) {
    const iron::Ref<GameDialogs_KR38> dialogs = world.findObjectOfType<GameDialogs_KR38>();
    if (!dialogs) return {};
    // The first match wins, so the order ranks the dialogs: with both success and paused active
    // the answer is "won".
    if (showing(world, dialogs->success)) return "won";
    if (showing(world, dialogs->failed)) return "lost";
    if (showing(world, dialogs->timesup)) return "time up";
    if (showing(world, dialogs->gameover)) return "game over";
    if (showing(world, dialogs->paused)) return "paused";
    return {};
}

// Adds the count, then one position per object under a key such as "car.0 Name". The running
// number keeps objects of the same name apart. It advances only for references that resolve, so
// the count can exceed the positions listed.
void addPositions(iron::World& world, iron::StateDigest& digest, const char* tag, const std::string& prefix) {
    const std::vector<iron::ObjectRef> objects = world.findAllWithTag(tag);
    digest.add(prefix + ".count", static_cast<int>(objects.size()));
    int n = 0;
    for (const iron::ObjectRef& ref : objects) {
        if (const iron::SceneObject* object = world.get(ref)) {
            digest.add(prefix + "." + std::to_string(n++) + " " + object->name(), object->transform().position());
        }
    }
}

}  // namespace

iron::StateDigest runDigest(iron::World& world) {
    iron::StateDigest digest = iron::baseDigest(world);
    const iron::Ref<RoboTransformControler_KR38> controls = world.findObjectOfType<RoboTransformControler_KR38>();
    // The counters below are static and would still be readable without a controller, so this
    // return keeps them out of the digest.
    if (!controls) return digest;
    digest.add("level", GlobalScripts::CurrLevelIndex + 1);
    digest.add("cars destroyed", RoboTransformControler_KR38::carshitcount);
    digest.add("trucks destroyed", RoboTransformControler_KR38::Monsterhitcount);
    digest.add("flying", RoboTransformControler_KR38::flymode);
    if (const iron::Ref<TimeController> timer = world.findObjectOfType<TimeController>()) {
        digest.add("timer", timer->timeLeft());
    }
    if (const iron::Ref<PlayerHealth> health = world.findObjectOfType<PlayerHealth>()) digest.add("health", health->currentHealth);
    for (const iron::ObjectRef& ref : world.findAllWithTag("Player")) {
        const iron::SceneObject* player = world.get(ref);
        if (player == nullptr) continue;
        if (const iron::Ref<DamageManager> points = player->getComponent<DamageManager>()) {
            digest.add("hit points " + player->name(), points->HP);
        }
    }
    for (const iron::ObjectRef& ref : controls->players) {
        const iron::SceneObject* form = world.get(ref);
        // Forms hidden in the middle of a switch add no entry.
        if (form != nullptr && form->activeInHierarchy()) digest.add("form " + form->name(), form->transform().position());
    }
    addPositions(world, digest, "TrafficCar", "car");
    addPositions(world, digest, "tank", "truck");
    digest.add("dialog", openDialog(world));
    return digest;
}

std::string runLevel(iron::World& world) {
    if (!world.findObjectOfType<RoboTransformControler_KR38>()) return {};
    return "Level " + std::to_string(GlobalScripts::CurrLevelIndex + 1);
}

// With level index 2, one car hit and the form "car" in flight, the text after the scene name
// reads ", level 3: playing as the car, flying (1 car and 0 trucks destroyed)".
std::string runOutcome(iron::World& world) {
    std::string outcome = world.activeSceneName();
    const iron::Ref<RoboTransformControler_KR38> controls = world.findObjectOfType<RoboTransformControler_KR38>();
    if (!controls) return outcome;
    outcome += ", level " + std::to_string(GlobalScripts::CurrLevelIndex + 1) + ": ";
    const std::string dialog = openDialog(world);
    outcome += dialog.empty() ? "playing" : dialog;
    // Unlike the digest, this names the current form even while it is hidden.
    if (const iron::SceneObject* form = world.get(controls->getcurrent_objplayer())) {
        outcome += " as the " + form->name() + (RoboTransformControler_KR38::flymode ? ", flying" : "");
    }
    const auto count = [](int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
    outcome += " (" + count(RoboTransformControler_KR38::carshitcount, "car", "cars") + " and " +
               count(RoboTransformControler_KR38::Monsterhitcount, "truck", "trucks") + " destroyed)";
    return outcome;
}

}  // namespace ironshift
