/*
 * Merges pedals, keys, stick and code into one wish, then turns a wish and the current speed into
 * either an engine force or a brake force, never both. The wish is stateless; the only memory
 * between steps is the caller's `standing` timer, which delays reversing.
 */
#include "platform/packages/DriveInput.h"

#include <algorithm>
#include <cmath>

namespace iron {

namespace {
constexpr float kStillKmh = 1.8f;  // 0.5 m/s
}

DriveWish DriveInput::read(const InputState& input, bool useDevices, float deadZone) const {
    float forward = gas ? 1.0f : 0.0f;
    float back = brake ? 1.0f : 0.0f;
    float steer = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    bool hand = handbrake;
    if (useDevices) {
        if (input.keyHeld(Key::W) || input.keyHeld(Key::Up)) forward = 1.0f;
        if (input.keyHeld(Key::S) || input.keyHeld(Key::Down)) back = 1.0f;
        if (input.keyHeld(Key::D) || input.keyHeld(Key::Right)) steer += 1.0f;
        if (input.keyHeld(Key::A) || input.keyHeld(Key::Left)) steer -= 1.0f;
        if (input.keyHeld(Key::Space)) hand = true;
        const glm::vec2 stick = glm::clamp(input.leftStick(), glm::vec2(-1.0f), glm::vec2(1.0f));
        if (stick.y > deadZone) forward = std::max(forward, stick.y);
        // Pulling the stick back counts as brake, as a positive amount; max keeps the strongest
        // source, so a half-pulled stick cannot weaken a held key.
        if (stick.y < -deadZone) back = std::max(back, -stick.y);
        if (std::abs(stick.x) > deadZone) steer += stick.x;
    }
    DriveWish w;
    w.drive = std::clamp(forward - back + throttle, -1.0f, 1.0f);
    w.steer = std::clamp(steer + steering, -1.0f, 1.0f);
    w.handbrake = hand;
    return w;
}

DriveForces resolveDrive(float drive, float speedKmh, float dt, const DriveLimits& limits, float& standing) {
    DriveForces f;
    if (drive == 0.0f) {
        standing = 0.0f;
        f.brake = limits.coastBrake * limits.brakeForce;
        return f;
    }
    if (drive > 0.0f) {
        standing = 0.0f;
        // Rolling back faster than 1.8 km/h, a forward wish brakes; from there up to maxSpeed it
        // drives, and at maxSpeed or above it gives no force at all.
        if (speedKmh < -kStillKmh) f.brake = drive * limits.brakeForce;
        else if (speedKmh < limits.maxSpeed) f.engine = drive * limits.maxEngineForce;
        return f;
    }
    // Braking, then backing up.
    if (speedKmh > kStillKmh) {
        standing = 0.0f;
        f.brake = -drive * limits.brakeForce;
        return f;
    }
    standing += dt;
    // With reverseDelay 0.5, a held brake at rest keeps braking until `standing` reaches 0.5 s,
    // then backs up. Already rolling back faster than 1.8 km/h, it skips the wait.
    if (standing < limits.reverseDelay && speedKmh > -kStillKmh) {
        f.brake = -drive * limits.brakeForce;
        return f;
    }
    if (speedKmh > -limits.maxReverseSpeed) f.engine = drive * limits.maxEngineForce;
    return f;
}

}  // namespace iron
