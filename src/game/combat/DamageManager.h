#pragma once
// Hit points of whatever can be shot: the player ("Player"), monster trucks ("tank"), traffic
// cars and the rest. Projectiles deliver their damage through ApplyDamage (by name). When a
// vehicle's points run out it is counted and wrecked once by the wreck handler on "controls";
// when the player's run out the failure dialog is asked for, on every further hit too. The
// points return to the tag's starting value whenever the component is enabled.
//
// Every form of the player (the robot and each vehicle, all tagged "Player") carries one, and
// they hold one health between them: a hit on any form counts against all of them, and a form
// that takes over in a switch goes on with the points the player has, not with fresh ones.
//
// DamageManager1 holds hit points the same way but never dies.

#include <vector>

#include "game/combat/DamageManager1.h"
#include "game/combat/HitPoints.h"
#include "platform/core/ComponentKit.h"

namespace ironshift {

class DamageManager : public HitPoints {
public:
    // The points the player starts a level with (the tag "Player").
    static constexpr int kPlayerPoints = 2000;

    void onEnable();
    static void describe(iron::TypeBuilder<DamageManager>& t);

protected:
    int startingPoints(const std::string& tag) const override;
    void Dead() override;
    void pointsChanged() override;

private:
    // The hit points of the player's other forms (the player controller's forms), when this is one.
    std::vector<iron::Ref<DamageManager>> otherForms() const;

    bool inPlay_ = false;  // enabled before in this level: its points are the player's
};

}  // namespace ironshift
