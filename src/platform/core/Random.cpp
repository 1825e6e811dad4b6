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
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(below(span)));
}

namespace {
// The full 128-bit product of two 64-bit values, as its high and low halves.
struct Product128 {
    std::uint64_t high;
    std::uint64_t low;
};
Product128 multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xffffffffu, bHigh = b >> 32;
    const std::uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xffffffffu)};
}
}  // namespace

std::uint64_t Random::below(std::uint64_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-shift: the high half of draw * bound is the result, and the few low
    // halves below 2^64 mod bound are drawn again so that every result is equally likely. These
    // are the draws the recorded runs were made with.
    Product128 p = multiply(engine_(), bound);
    if (p.low < bound) {
        const std::uint64_t threshold = (0 - bound) % bound;
        while (p.low < threshold) p = multiply(engine_(), bound);
    }
    return p.high;
}

double Random::unit() {
    // The engine's 64 bits scaled by 2^-64; the few draws that round up to 1 fall just below it.
    const double u = static_cast<double>(engine_()) * 0x1p-64;
    return u >= 1.0 ? std::nextafter(1.0, 0.0) : u;
}

glm::quat Random::rotationUniform() {
    // Shoemake's method: uniform over the 3-sphere.
    const double u1 = unit(), u2 = unit(), u3 = unit();
    const double twoPi = 6.283185307179586;
    const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    return glm::normalize(glm::quat(static_cast<float>(b * std::cos(twoPi * u3)), static_cast<float>(a * std::sin(twoPi * u2)),
                                    static_cast<float>(a * std::cos(twoPi * u2)), static_cast<float>(b * std::sin(twoPi * u3))));
}

}  // namespace iron
