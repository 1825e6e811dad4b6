/*
 * Builds the scenery behind the menus once, then moves the main camera on a circle round a fixed
 * point. The start handler spawns the city and one environment, turns the robot, finds the camera
 * and runs the frame handler once, so the view is set without waiting for the next frame. Each
 * frame adds unscaled time to a running total, from which the camera's place and its aim are both
 * derived.
 */
#include "game/menus/MenuBackdrop.h"

#include <cmath>

#include "game/menus/Progress.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Lighting.h"
#include "platform/storage/SettingsStore.h"

namespace ironshift {

namespace {

// The parts of the level's city that play rather than stand: gone from the view.
constexpr const char* kPlayParts[] = {"Traffic", "MonsterTrucks", "Edge"};

}  // namespace

void MenuBackdrop::onStart() {
    const iron::ObjectRef self = objectRef();
    if (city) {
        const iron::ObjectRef built = world().spawn(city, glm::vec3(0.0f), std::nullopt, self);
        for (const char* part : kPlayParts) {
            if (const iron::ObjectRef o = built ? built->transform().find(part) : iron::ObjectRef{}) o->setActive(false);
        }
    }
    if (!environments.empty()) {
        iron::SettingsStore* store = world().services().find<iron::SettingsStore>();
        int mode = store != nullptr ? Progress::mode(*store) : 0;
        // A stored mode outside the list falls back to the first environment: with four entries,
        // -1 and 4 both become 0. This must precede the cast to an unsigned index below.
        if (mode < 0 || mode >= static_cast<int>(environments.size())) mode = 0;
        const iron::ObjectRef env = world().spawn(environments[static_cast<std::size_t>(mode)], glm::vec3(0.0f), std::nullopt, self);
        if (env) {
            if (const iron::Ref<iron::DirectionalLight> sun = env->getComponentInChildren<iron::DirectionalLight>()) sun->shadows = false;
        }
    }
    if (robot) {
        // Turned three quarters towards the camera's start, so the first picture shows its front.
        robot->transform().setPositionAndRotation(focus, glm::quat(glm::radians(glm::vec3(0.0f, startDegrees - 30.0f, 0.0f))));
    }
    camera_ = world().findWithTag("MainCamera");
    if (camera_) {
        if (const iron::Ref<iron::Camera> c = camera_->getComponent<iron::Camera>()) c->farClip = viewDistance;
    }
    onFrame();
}

// With the default fields the angle at 0 seconds is 200 degrees, which puts the camera at about
// (-5.1, 4, -54.1); at 4 degrees a second a full circle takes 90 seconds.
glm::vec3 MenuBackdrop::cameraAt(float seconds) const {
    const float a = glm::radians(startDegrees + degreesPerSecond * seconds);
    return focus + glm::vec3(std::sin(a) * radius, height, std::cos(a) * radius);
}

// Uses the same angle as cameraAt, so the sideways offset turns with the camera and the robot
// keeps its place in the picture. With the default fields the aim at 0 seconds is about (-6.6,
// 2.5, -37.6).
glm::vec3 MenuBackdrop::aimAt(float seconds) const {
    const float a = glm::radians(startDegrees + degreesPerSecond * seconds);
    // Across the line of sight, level.
    const glm::vec3 across(std::cos(a), 0.0f, -std::sin(a));
    return focus + glm::vec3(0.0f, lift, 0.0f) + across * aside;
}

void MenuBackdrop::onFrame() {
    if (!camera_) return;
    // Real time: the menus' dialogs may stop game time, the view goes on.
    seconds_ += world().time().unscaledDeltaTime;
    camera_->transform().setPosition(cameraAt(seconds_));
    camera_->transform().lookAt(aimAt(seconds_));
}

void MenuBackdrop::describe(iron::TypeBuilder<MenuBackdrop>& t) {
    using C = MenuBackdrop;
    t.name("MenuBackdrop")
        .field("city", &C::city)
        .field("environments", &C::environments)
        .field("robot", &C::robot)
        .field("focus", &C::focus)
        .field("radius", &C::radius)
        .field("height", &C::height)
        .field("degreesPerSecond", &C::degreesPerSecond)
        .field("startDegrees", &C::startDegrees)
        .field("viewDistance", &C::viewDistance)
        .field("aside", &C::aside)
        .field("lift", &C::lift);
}

}  // namespace ironshift
