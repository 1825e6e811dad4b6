#pragma once
// The sun seen in the sky: a glowing disc drawn far off towards the light on the same object,
// `distance` metres from the camera, so a low sun shows on the horizon between the buildings.

#include <glm/glm.hpp>

#include "platform/render/Effects.h"

namespace iron {

class SunDisc : public Effect {
public:
    float distance = 700.0f;  // metres from the camera; within its far clip
    float size = 60.0f;       // metres across the bright core
    glm::vec3 color{1.0f, 0.8f, 0.5f};
    float glow = 4.0f;  // how much wider the soft glow round it is

    void onFrame();
    void collect(std::vector<Billboard>& out) const override;
    static void describe(TypeBuilder<SunDisc>& t);

private:
    glm::vec3 at_{0.0f};
    bool placed_ = false;
};

}  // namespace iron
