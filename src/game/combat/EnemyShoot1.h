#pragma once
// An enemy soldier that aims every frame (EnemyAim): unlike EnemyShoot it writes other log lines
// and has no death animation.

#include "game/combat/EnemyAim.h"

namespace ironshift {

class EnemyShoot1 : public EnemyAim {
public:
    void Die();
    void onFrame();
    static void describe(iron::TypeBuilder<EnemyShoot1>& t);
};

}  // namespace ironshift
