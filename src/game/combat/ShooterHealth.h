#pragma once
// An enemy soldier's health check: a touch of the robot's hand ("PlayerHand") kills the soldier
// if its health bar already shows empty (a fill of exactly 0), through the EnemyShoot on the
// same object; the check then removes itself, so later touches do nothing. Nothing in the game
// lowers the bar. ShooterHealth1 and ShooterHealth are two component types that behave alike.

#include <vector>

#include "platform/core/ComponentKit.h"

namespace ironshift {

// What both health types share; not a component type of its own.
class EnemyHealthCheck : public iron::Component {
public:
    iron::ObjectRef HealthBar;            // carries the Image whose fill shows the health
    std::vector<iron::ObjectRef> Target;  // kept for the editor; unused

    // Kills the soldier if its bar shows empty.
    void EnemyHealth();
    void onTrigger(const iron::Contact& contact);

protected:
    template <class T>
    static void describeHealth(iron::TypeBuilder<T>& t);
};

class ShooterHealth1 : public EnemyHealthCheck {
public:
    static void describe(iron::TypeBuilder<ShooterHealth1>& t);
};

class ShooterHealth : public EnemyHealthCheck {
public:
    static void describe(iron::TypeBuilder<ShooterHealth>& t);
};

}  // namespace ironshift
