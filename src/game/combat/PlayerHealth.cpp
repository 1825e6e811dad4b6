#include "game/combat/PlayerHealth.h"
#include "platform/core/World.h"

namespace ironshift {

namespace {

// The bar is full at this much health, whatever maxHealth is.
constexpr float kFullBar = 100.0f;

}  // namespace

void PlayerHealth::onStart() {
    currentHealth = maxHealth;
    explode = true;
    playerDead = false;
    audioSource = getComponent<iron::AudioSource>();
}

void PlayerHealth::onFrame() {
    if (healthProgress) healthProgress->setFillAmount(currentHealth / kFullBar);
    if (currentHealth <= 0.0f && explode) {
        if (audioSource) audioSource->playOneShot(deathSound);
        // Without a particles template the rest of the death still happens, once.
        if (particles) world().spawn(particles, transform().position(), transform().rotation());
        explode = false;
        playerDead = true;
    }
}

void PlayerHealth::describe(iron::TypeBuilder<PlayerHealth>& t) {
    t.name("PlayerHealth")
        .field("maxHealth", &PlayerHealth::maxHealth)
        .field("currentHealth", &PlayerHealth::currentHealth)
        .field("healthProgress", &PlayerHealth::healthProgress)
        .field("deathSound", &PlayerHealth::deathSound)
        .field("particles", &PlayerHealth::particles)
        .field("playerDead", &PlayerHealth::playerDead)
        .state("audioSource", &PlayerHealth::audioSource)
        .state("explode", &PlayerHealth::explode);
}

}  // namespace ironshift
