/*
 * Switches the figure's animation by writing true or false to the Animator bool "start". Both
 * public switches reach the component through animator(), which looks it up when onStart has not
 * stored one yet and keeps it for later calls.
 */
#include "game/player/Tranformationplayer.h"
#include "platform/core/World.h"

namespace ironshift {

void Tranformationplayer::onStart() { anim = getComponent<iron::Animator>(); }

void Tranformationplayer::play_transformation() { animator().setBool("start", true); }

void Tranformationplayer::off_transformation() { animator().setBool("start", false); }

iron::Animator& Tranformationplayer::animator() {
    if (anim.empty()) anim = getComponent<iron::Animator>();
    return *anim;
}

void Tranformationplayer::describe(iron::TypeBuilder<Tranformationplayer>& t) {
    t.name("Tranformationplayer")
        .state("anim", &Tranformationplayer::anim)
        .method("play_transformation", &Tranformationplayer::play_transformation)
        .method("off_transformation", &Tranformationplayer::off_transformation);
}

}  // namespace ironshift
