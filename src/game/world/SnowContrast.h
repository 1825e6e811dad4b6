#pragma once
// Keeps the level's map and labels readable in snow, where the ground is nearly white: on the
// minimap's image it dims the map's white to `snowTint`, and it asks the overlay to draw its
// labels (the seeker's distance) on dark plates. Other modes keep the map and labels as they are.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class SnowContrast : public iron::Component {
public:
    static constexpr int kSnowMode = 3;  // "LevelNum" of the snow
    glm::vec4 snowTint{0.62f, 0.66f, 0.72f, 1.0f};

    void onStart();
    void onDestroy();
    static void describe(iron::TypeBuilder<SnowContrast>& t);
};

}  // namespace ironshift
