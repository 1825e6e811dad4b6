#pragma once
// An enemy soldier's health check (EnemyHealthCheck); it behaves as ShooterHealth does.

#include "game/combat/EnemyHealthCheck.h"

namespace ironshift {

class ShooterHealth1 : public EnemyHealthCheck {
public:
    static void describe(iron::TypeBuilder<ShooterHealth1>& t);
};

}  // namespace ironshift
