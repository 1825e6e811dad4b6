#pragma once
// Fires one unguided rocket from a muzzle point. Every form of the player has a child
// "rocketnozzle" carrying one; the fire button reaches it by the method name "onfirerocket".
// There is no cadence or ammunition here: every call fires.

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentKit.h"

namespace ironshift {

class Rocketbombing : public iron::Component {
public:
    iron::TemplateRef bullet;             // the rocket; its copy needs a RigidBody
    iron::ObjectRef muzzlePoint;          // where the rocket starts and which way it flies
    float speed = 10.0f;                  // launch speed, m/s
    iron::AudioClip rocketsound;          // the launch sound
    iron::Ref<iron::AudioSource> player;  // plays the launch sound

    // Plays the launch sound, spawns a rocket at the muzzle point and gives it its velocity.
    void onfirerocket();

    static void describe(iron::TypeBuilder<Rocketbombing>& t);
};

}  // namespace ironshift
