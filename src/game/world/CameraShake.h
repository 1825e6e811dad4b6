#pragma once
// A short shake of the main camera's view when something blows up near it: each explosion within
// `reach` metres shakes the view for `seconds` after it goes off, harder the nearer it is. The
// shake moves only what is drawn (Camera::shake), never the camera object the follow camera
// steers. Off when the settings store's "reduce_motion" is 1, read every frame: the player may
// change it on the settings screen from the paused level, and a shake under way stops with it.

#include "platform/core/ComponentKit.h"
#include "platform/render/Camera.h"

namespace ironshift {

class CameraShake : public iron::Component {
public:
    static constexpr const char* kReduceMotionKey = "reduce_motion";

    float reach = 45.0f;     // metres
    float strength = 0.45f;  // metres of shake at the blast itself
    float seconds = 0.45f;

    // How far the view is moved off the camera now (0 when still).
    float amount() const { return amount_; }
    bool reduceMotion() const { return reduceMotion_; }

    void onStart();
    void onLateFrame();
    void onDisable();

    static void describe(iron::TypeBuilder<CameraShake>& t);

private:
    void readReduceMotion();

    iron::Ref<iron::Camera> camera_;
    bool reduceMotion_ = false;
    float phase_ = 0.0f;
    float amount_ = 0.0f;
};

}  // namespace ironshift
