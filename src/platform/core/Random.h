#pragma once
// The one seeded random source of a run, so a run can be replayed exactly. Every draw is the game's
// own arithmetic on the engine's output, so a seed plays the same game with any standard library.

#include <cstdint>
#include <random>

#include <glm/gtc/quaternion.hpp>

namespace iron {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    // Restarts the sequence from a seed.
    void seed(std::uint64_t seed) { engine_.seed(seed); }
    // A float in [min, max], both ends included.
    float range(float min, float max);
    // An int in [min, max): the maximum is excluded; returns min when max <= min.
    int range(int min, int max);
    // A float in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    // A rotation drawn uniformly from all rotations.
    glm::quat rotationUniform();

    // An integer in [0, bound) drawn without bias; 0 when bound is 0.
    std::uint64_t below(std::uint64_t bound);
    // A double in [0, 1).
    double unit();

private:
    std::mt19937_64 engine_;
};

}  // namespace iron
