#pragma once
// The world's clock. Game time is scaled by the time scale and stands still at 0; unscaled time
// always runs. Frame times are capped so a stall does not turn into a leap.

#include <cstdint>

namespace iron {

struct Time {
    float deltaTime = 0.0f;           // this frame's scaled time (the fixed step inside physics steps)
    float unscaledDeltaTime = 0.0f;   // this frame's real time, capped
    double time = 0.0;                // game time: the sum of scaled frame times
    double unscaledTime = 0.0;        // the sum of capped real frame times
    float timeScale = 1.0f;           // 0 pauses game time, physics, delayed calls and waits
    float fixedDeltaTime = 0.02f;     // the physics step
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;     // frames begun so far
    bool inPhysicsStep = false;       // true while physics-step handlers run
};

}  // namespace iron
