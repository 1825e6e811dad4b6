#pragma once
// An enemy soldier's health check: a touch of the robot's hand ("PlayerHand") kills the soldier
// if its health bar already shows empty (a fill of exactly 0), through the EnemyShoot on the
// same object; the check then removes itself, so later touches do nothing. Nothing in the game
// lowers the bar. ShooterHealth1 and ShooterHealth are two component types that behave alike.

#include <vector>

#include "game/combat/EnemyHealthCheck.h"
#include "game/combat/ShooterHealth1.h"
#include "platform/core/ComponentKit.h"

namespace ironshift {

class ShooterHealth : public EnemyHealthCheck {
public:
    static void describe(iron::TypeBuilder<ShooterHealth>& t);
};

}  // namespace ironshift
