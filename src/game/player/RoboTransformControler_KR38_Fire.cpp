// The player controller's fire buttons and the success check. The rocket itself is fired by the
// "rocketnozzle" child of the current form, reached by the method name "onfirerocket", so the
// player code does not depend on combat; every shot then schedules its own check, 6 s later, of
// the hit counters against the level's targets. That check is the only way a level is won.
#include "game/level/GameDialogs_KR38.h"
#include "game/player/PlayerForms.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "game/state/LevelIndex.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"

namespace ironshift {

namespace {

// A shot is judged this long after it was fired.
constexpr float kCheckDelaySeconds = 6.0f;

}  // namespace

void RoboTransformControler_KR38::onfire() {
    const iron::ObjectRef nozzle = current_obj->transform().find("rocketnozzle");
    if (!nozzle) throw iron::MissingReference("the current form has no \"rocketnozzle\" child");
    const iron::ComponentHandle rockets = nozzle->findComponent("Rocketbombing");
    if (!rockets) throw iron::MissingReference("\"rocketnozzle\" has no Rocketbombing");
    // A rocket that could not be fired (its handler stopped) is no shot to judge.
    if (!world().callMethod(*rockets.get(), "onfirerocket")) return;
    afterShot();
}

void RoboTransformControler_KR38::onfirewithweaponsystem() { afterShot(); }

void RoboTransformControler_KR38::afterShot() {
    if (const PlayerForm* form = playerForm(world(), current_obj->name()); form != nullptr && form->armed) current_obj->getComponent<iron::Animator>()->setTrigger("fireplay");
    invoke("updatecarhittext", kCheckDelaySeconds);
}

void RoboTransformControler_KR38::updatecarhittext() {
    TotalCarstext->text = decimal(carshitcount) + "/" + decimal(totalcarhit);
    TotalMonstertext->text = decimal(Monsterhitcount) + "/" + decimal(Totalmonsterhit);
    // A level without targets (an index outside the level table) is never won by a shot: only
    // its timer can end it.
    if (!hasTargets()) return;
    if (carshitcount >= totalcarhit && Monsterhitcount >= Totalmonsterhit)
        mainCamera().getComponent<GameDialogs_KR38>()->Dia_Success();
}

bool RoboTransformControler_KR38::hasTargets() const { return totalcarhit > 0 || Totalmonsterhit > 0; }

void RoboTransformControler_KR38::describeFiring(iron::TypeBuilder<RoboTransformControler_KR38>& t) {
    using C = RoboTransformControler_KR38;
    t.method("onfire", &C::onfire)
        .method("onfirewithweaponsystem", &C::onfirewithweaponsystem)
        .method("updatecarhittext", &C::updatecarhittext);
}

}  // namespace ironshift
