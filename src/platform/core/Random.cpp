/*
 * Turns the output of one shared engine into floats, ints and rotations, so the order of calls
 * decides what each caller gets.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace iron {

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Draw on a 24-bit grid so both ends are reachable exactly.
    const std::uint64_t steps = 1u << 24;
    // The remainder runs from 0 to 2^24, all exact as floats, so the top draw gives a ratio of
    // exactly 1.
    const std::uint64_t k = engine_() % (steps + 1);
    return min + (max - min) * (static_cast<float>(k) / static_cast<float>(steps));
}

int Random::range(int min, int max) {
    // An empty range takes nothing from the engine, so later draws do not shift.
    if (max <= min) return min;
    std::uniform_int_distribution<long long> d(min, static_cast<long long>(max) - 1);
    return static_cast<int>(d(engine_));
}

glm::quat Random::rotationUniform() {
    // Shoemake's method: uniform over the 3-sphere.
    std::uniform_real_distribution<double> d(0.0, 1.0);
    const double u1 = d(engine_), u2 = d(engine_), u3 = d(engine_);
    const double twoPi = 6.283185307179586;
    const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    return glm::normalize(glm::quat(static_cast<float>(b * std::cos(twoPi * u3)), static_cast<float>(a * std::sin(twoPi * u2)),
                                    static_cast<float>(a * std::cos(twoPi * u2)), static_cast<float>(b * std::sin(twoPi * u3))));
}

}  // namespace iron
