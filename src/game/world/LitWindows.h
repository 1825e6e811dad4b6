#pragma once
// The lit windows of the city at night: when it starts, it lays rows of windows on every face of
// every building of `buildings` (a StaticBoxSet), one floor every `floorHeight` metres from
// `firstFloor` up to `topFloor`, and keeps about `litShare` of them, picked by a fixed seed, as
// flat panels just proud of the walls in the StaticBoxSet on its own object (each box a window's
// size, turned so that a plane drawn in it faces out of the wall). That set stays switched off
// (no physics); the BoxSetRenderer beside it draws them glowing, as planes.

#include "platform/core/ComponentKit.h"

namespace ironshift {

class LitWindows : public iron::Component {
public:
    iron::ObjectRef buildings;  // the object with the buildings' StaticBoxSet; by name "Buildings" when empty
    float firstFloor = 3.0f;
    float floorHeight = 4.0f;
    float topFloor = 26.0f;
    float pitch = 3.2f;  // metres between windows along a wall
    glm::vec2 windowSize{1.7f, 1.5f};
    float litShare = 0.22f;
    int seed = 11;

    void onStart();

    static void describe(iron::TypeBuilder<LitWindows>& t);
};

}  // namespace ironshift
