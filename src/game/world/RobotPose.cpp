/*
 * Works out four joint angles per frame from the parent's Animator and writes them as local pitch.
 * onStart must run first, since it finds the Animator and the joints. Flight uses fixed angles,
 * walking swings the limbs by a sine, and a running aim timer overrides the right arm last, in
 * either state.
 */
#include "game/world/RobotPose.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace ironshift {

namespace {
// Writes all three local angles, so a yaw or roll set on the joint is lost; a missing joint is
// skipped.
void pitch(const iron::ObjectRef& joint, float degrees) {
    if (iron::SceneObject* j = joint.get()) j->transform().setLocalEulerAngles({degrees, 0.0f, 0.0f});
}
}  // namespace

void RobotPose::onStart() {
    anim = transform().parent()->getComponent<iron::Animator>();
    const iron::Transform& t = transform();
    hipL = t.find("HipL");
    hipR = t.find("HipR");
    shoulderL = t.find("ShoulderL");
    shoulderR = t.find("ShoulderR");
    flames = t.find("Flames");
}

void RobotPose::onFrame() {
    const iron::Animator& a = *anim;
    const float dt = time().deltaTime;
    const bool flying = a.getBool("flymode");
    if (a.getTrigger("fireplay")) {
        // Cleared once seen, so one shot does not restart the hold every frame.
        anim->resetTrigger("fireplay");
        aiming = fireHold;
    }
    aiming = std::max(0.0f, aiming - dt);
    if (iron::SceneObject* f = flames.get()) f->setActive(flying);

    float legL = 0.0f, legR = 0.0f, armL = 0.0f, armR = 0.0f;
    if (flying) {
        legL = legR = 25.0f;  // trailing behind
        armL = armR = -20.0f;
    } else {
        const float walk = std::clamp(std::max(std::abs(a.getFloat("vertical")), std::abs(a.getFloat("horizontal"))), 0.0f, 1.0f);
        // The phase is in radians: full stick at cadence 2 gives two whole swings a second. At
        // 0.05 or less it returns to 0, where the sine puts the limbs straight.
        phase = walk > 0.05f ? phase + dt * cadence * walk * 6.2831853f : 0.0f;
        const float swing = stride * walk * std::sin(phase);
        legL = swing;
        legR = -swing;
        // Each arm goes against the leg on its side: a left leg at 35 degrees puts the left arm at
        // -28.
        armL = -swing * 0.8f;
        armR = swing * 0.8f;
    }
    if (aiming > 0.0f) armR = -90.0f;  // the cannon arm points ahead
    pitch(hipL, legL);
    pitch(hipR, legR);
    pitch(shoulderL, armL);
    pitch(shoulderR, armR);
}

void RobotPose::describe(iron::TypeBuilder<RobotPose>& t) {
    t.name("RobotPose")
        .field("stride", &RobotPose::stride)
        .field("cadence", &RobotPose::cadence)
        .field("fireHold", &RobotPose::fireHold)
        .state("aiming", &RobotPose::aiming);
}

}  // namespace ironshift
