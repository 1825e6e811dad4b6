#pragma once
// An enemy soldier's aim: it turns on the spot, about the vertical axis only, to face either of
// two objects that comes within 60 units (the second wins when both are near). Its death plays
// the fall, removes its weapon at once and the soldier 5 s later; aiming goes on meanwhile.
//
// EnemyShoot aims in the physics step and is what the health components kill; EnemyShoot1 aims
// every frame, writes other log lines and has no death animation.

#include <vector>

#include "game/combat/EnemyAim.h"
#include "game/combat/EnemyShoot1.h"
#include "platform/core/ComponentKit.h"
#include "platform/render/Animator.h"

namespace ironshift {

class EnemyShoot : public EnemyAim {
public:
    void Die();
    void onPhysicsStep();
    static void describe(iron::TypeBuilder<EnemyShoot>& t);
};

}  // namespace ironshift
