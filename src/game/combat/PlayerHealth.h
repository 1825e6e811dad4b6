#pragma once
// A health value shown on a progress image (a fill of health / 100), with a death effect played
// once when the value is at or below zero. Nothing in the game lowers the value; it is a public
// field for whatever does.

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentKit.h"
#include "platform/ui/Image.h"

namespace ironshift {

class PlayerHealth : public iron::Component {
public:
    float maxHealth = 100.0f;               // the starting health
    float currentHealth = 0.0f;             // the health now
    iron::Ref<iron::Image> healthProgress;  // its fill shows currentHealth / 100
    iron::AudioClip deathSound;             // played once at death
    iron::TemplateRef particles;            // spawned once at death
    bool playerDead = false;                // the death effect has played

    void onStart();
    void onFrame();

    static void describe(iron::TypeBuilder<PlayerHealth>& t);

private:
    iron::Ref<iron::AudioSource> audioSource;  // the source on the same object, if any
    bool explode = false;                      // the death effect has not played yet
};

}  // namespace ironshift
