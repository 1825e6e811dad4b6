#pragma once
// The bike's own chase camera, on the camera object: while enabled it stays `distance` behind and
// `height` above its target, turning with the target's heading, and looks at a point `lookHeight`
// above it. The game hands the camera between it and the follow camera by their enabled flags.

#include "platform/core/ComponentKit.h"

namespace iron {

class BikeCamera : public Component {
public:
    ObjectRef target;  // the bike
    float distance = 6.0f;
    float height = 2.5f;
    float lookHeight = 1.0f;
    float followSpeed = 8.0f;  // 1/s: how fast it closes on where it should be
    float turnSpeed = 4.0f;    // 1/s: how fast it swings round behind a turning bike

    // Puts the camera where it should be at once (after a teleport or when taking over).
    void snap();

    void onEnable();
    void onLateFrame();
    static void describe(TypeBuilder<BikeCamera>& t);

private:
    void follow(float positionShare, float turnShare);
    float heading_ = 0.0f;
    bool placed_ = false;
};

}  // namespace iron
