/*
 * Turns joystick events into the robot's walk animation and footstep sound. Events arrive through
 * a subscription held while the component is enabled, and strokes of other joysticks never move
 * the walk. The shared fly mode overrides walking: in flight a stroke only sets the flying pose.
 */
#include "game/player/JoyStickHandler.h"

#include "game/player/RoboTransformControler_KR38.h"
#include "platform/core/World.h"

namespace ironshift {

namespace {
constexpr float kFootstepVolume = 0.1f;
}  // namespace

void JoyStickHandler::onStart() {
    anim = getComponent<iron::Animator>();
    // Set although nothing plays yet: the first stroke finds it set and skips the sound, the
    // release clears it, and the second stroke starts the loop.
    soundcheck = true;
}

void JoyStickHandler::onEnable() {
    // The callback captures this object, so the token must be kept and given back before the
    // object goes away.
    subscription = iron::JoystickEvents::of(world()).subscribe(*this, [this](const iron::JoystickEvent& event) {
        if (event.kind == iron::JoystickEvent::Kind::Move) {
            onJoystickMove(event);
        } else {
            onJoystickMoveEnd(event);
        }
    });
}

void JoyStickHandler::onDisable() { iron::JoystickEvents::of(world()).unsubscribe(subscription); }

void JoyStickHandler::onDestroy() { iron::JoystickEvents::of(world()).unsubscribe(subscription); }

void JoyStickHandler::onFrame() { anim->setBool("flymode", RoboTransformControler_KR38::flymode); }

void JoyStickHandler::onJoystickMove(const iron::JoystickEvent& event) {
    if (event.joystickName != kWalkJoystick) return;
    if (RoboTransformControler_KR38::flymode) {
        anim->setBool("flymode", true);
        return;
    }
    anim->setBool("flymode", false);
    // Move events repeat while the stick is held, so the flag keeps the clip from restarting on
    // each one.
    if (!soundcheck) startFootsteps();
    walk(event.axis);
}

void JoyStickHandler::onJoystickMoveEnd(const iron::JoystickEvent& event) {
    if (event.joystickName != kWalkJoystick) {
        if (RoboTransformControler_KR38::flymode) anim->setBool("flymode", true);
        return;
    }
    // A release in flight leaves the footsteps and the walk as they were.
    if (RoboTransformControler_KR38::flymode) return;
    anim->setBool("flymode", false);
    if (soundcheck) stopFootsteps();
    // The floats take whatever axes the release reports, so the walk comes to rest only if those
    // are zero.
    walk(event.axis);
}

// The clip is assigned before play, since the source plays the clip it holds; stopFootsteps
// empties it again.
void JoyStickHandler::startFootsteps() {
    iron::AudioSource& source = *audio;
    source.clip = footstepsound;
    source.loop = true;
    source.play();
    source.volume = kFootstepVolume;
    soundcheck = true;
}

void JoyStickHandler::stopFootsteps() {
    iron::AudioSource& source = *audio;
    source.clip = {};
    source.stop();
    soundcheck = false;
}

void JoyStickHandler::walk(glm::vec2 axes) {
    anim->setFloat("horizontal", axes.x);
    anim->setFloat("vertical", axes.y);
}

void JoyStickHandler::describe(iron::TypeBuilder<JoyStickHandler>& t) {
    t.name("JoyStickHandler")
        .field("footstepsound", &JoyStickHandler::footstepsound)
        .field("audio", &JoyStickHandler::audio)
        .state("anim", &JoyStickHandler::anim)
        .state("soundcheck", &JoyStickHandler::soundcheck);
}

}  // namespace ironshift
