#pragma once
// Counts destroyed vehicles and wrecks them. show_damgaecar is the only place where the hit
// counters of the player controller rise: a "tank" counts as a monster truck, anything else as a
// car. A wreck hides the vehicle, spawns an explosion where it stood and throws the parts of a
// separate wreck model about on real rigid bodies; the parts are gone 3 s later.
//
// A collision of the carrying object with a "TrafficCar" wrecks that car without counting it.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class RocketColisionChecker : public iron::Component {
public:
    static inline iron::Ref<RocketColisionChecker> instance;  // kept for the editor; nothing sets it

    iron::TemplateRef bulletCarExplosion;  // spawned where the vehicle stood
    iron::TemplateRef dummyCar;            // the wreck model whose parts fly apart
    iron::TemplateRef bulletImpactFX;      // kept for the editor; unused

    // Counts `colinfo` as destroyed and wrecks it.
    void show_damgaecar(iron::ObjectRef colinfo);
    void onCollision(const iron::Contact& contact);

    static void describe(iron::TypeBuilder<RocketColisionChecker>& t);

private:
    void wreck(iron::SceneObject& vehicle);
};

}  // namespace ironshift
