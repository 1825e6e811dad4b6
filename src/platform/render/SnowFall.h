#pragma once
// Snow falling round the main camera: flakes drift down through a box `extent` metres across and
// `height` high centred under the camera, as small blended billboards. Each flake keeps its own
// place in the world while the camera moves (the box wraps round it), so the snow does not swim
// with the view; where a flake is follows from its index and the effect's age alone, so a replay
// shows the same flakes.

#include <glm/glm.hpp>

#include "platform/render/Effects.h"

namespace iron {

class SnowFall : public Effect {
public:
    int flakes = 300;
    float extent = 50.0f;     // metres across the box round the camera
    float height = 24.0f;     // metres the flakes fall through
    float fallSpeed = 1.6f;   // metres per second
    float flakeSize = 0.18f;  // metres
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.9f};

    void onFrame();
    void collect(std::vector<Billboard>& out) const override;
    static void describe(TypeBuilder<SnowFall>& t);

private:
    glm::vec3 around_{0.0f};  // the camera's position this frame
};

}  // namespace iron
