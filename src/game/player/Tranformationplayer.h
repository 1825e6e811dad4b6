#pragma once
// Starts the transformation figure's animation: sits on robotTransform, whose animation
// controller has a bool "start". The player controller calls play_transformation; the editor
// binds off_transformation (an animation event or a button).

#include "platform/core/ComponentKit.h"
#include "platform/render/Animator.h"

namespace ironshift {

class Tranformationplayer : public iron::Component {
public:
    // Takes the animation controller of its own object.
    void onStart();
    // Nothing happens every frame; the figure's animation runs on its own once started.
    void onFrame() {}

    // Sets "start" on the figure's animation controller.
    void play_transformation();
    // Clears "start".
    void off_transformation();

    static void describe(iron::TypeBuilder<Tranformationplayer>& t);

private:
    // The controller taken at start, or now when the figure has never been shown: a vehicle can
    // ask for the figure before the robot ever turned into the car, and that must not stall the
    // transformation.
    iron::Animator& animator();

    iron::Ref<iron::Animator> anim;
};

}  // namespace ironshift
