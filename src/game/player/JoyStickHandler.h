#pragma once
// The robot's walk under the on-screen joystick. The joystick package moves the robot; this
// component, on the robot, turns the strokes of the joystick named "playerjoystick" into the
// walk's animation floats and a looping footstep sound, and keeps the robot's animation in its
// flying pose while the player flies.

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentKit.h"
#include "platform/packages/JoystickEvents.h"
#include "platform/render/Animator.h"

namespace ironshift {

class JoyStickHandler : public iron::Component {
public:
    iron::AudioClip footstepsound;       // the footstep loop
    iron::Ref<iron::AudioSource> audio;  // plays the footsteps

    // The joystick whose strokes walk the robot.
    static constexpr const char* kWalkJoystick = "playerjoystick";

    // Takes the robot's animation controller; the footsteps are taken as playing.
    void onStart();
    // Follows the joystick package's move and move-end events while enabled.
    void onEnable();
    void onDisable();
    void onDestroy();
    // The pose follows the shared fly mode even when the stick is not touched.
    void onFrame();

    // A stroke of a joystick: its name and its axis pair (x horizontal, y vertical).
    void onJoystickMove(const iron::JoystickEvent& event);
    // The release of a joystick, with the axis pair it reports.
    void onJoystickMoveEnd(const iron::JoystickEvent& event);

    static void describe(iron::TypeBuilder<JoyStickHandler>& t);

private:
    void startFootsteps();
    void stopFootsteps();
    void walk(glm::vec2 axes);

    iron::Ref<iron::Animator> anim;
    iron::JoystickEvents::Token subscription = 0;
    // The footstep loop is taken as playing. It starts set, so the first stroke after the start
    // plays no footsteps; its release clears it, and from then on strokes start the loop.
    bool soundcheck = false;
};

}  // namespace ironshift
