#pragma once
// The live view behind the menus: the city as the level builds it, without its traffic, trucks
// and edge volumes, in the environment of the stored mode, with the robot standing in the plaza
// while the scene's camera circles it slowly. It is drawn cheaply: the sun casts no shadows and
// the camera sees no further than `viewDistance`. It takes nothing from the game's random source
// and reaches no game state, so a run through the menus plays and digests as before.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"

namespace ironshift {

class MenuBackdrop : public iron::Component {
public:
    iron::TemplateRef city;
    std::vector<iron::TemplateRef> environments;  // one per mode ("LevelNum" 0 to 3)
    iron::ObjectRef robot;  // the robot's object (its model and animator), stood at `focus`
    glm::vec3 focus{0.0f, 0.0f, -40.0f};  // where the robot stands
    float radius = 15.0f;                 // the camera's circle round it, metres
    float height = 4.0f;
    float degreesPerSecond = 4.0f;
    float startDegrees = 200.0f;
    float viewDistance = 320.0f;
    // How far beside the robot the camera looks, metres: the robot stands off the middle of the
    // picture, clear of the menu's column of buttons (negative: the other side).
    float aside = 7.0f;
    // How high above the robot's feet the camera looks, metres: higher sets the robot lower in
    // the picture (under a screen's row of cards).
    float lift = 2.5f;

    void onStart();
    void onFrame();

    // The camera's place `seconds` into the circle, and the point it looks at (pure).
    glm::vec3 cameraAt(float seconds) const;
    glm::vec3 aimAt(float seconds) const;

    static void describe(iron::TypeBuilder<MenuBackdrop>& t);

private:
    float seconds_ = 0.0f;
    iron::ObjectRef camera_;
};

}  // namespace ironshift
