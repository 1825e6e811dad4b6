#pragma once
// An enemy soldier's health check, as ShooterHealth and ShooterHealth1 share it: a touch of the
// robot's hand kills the soldier if its health bar already shows empty. Not a component type of
// its own.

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

}  // namespace ironshift
