// The seeded random source draws the same sequences with every standard library.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Random.h"

namespace {

using iron::Random;

struct Span {
    int min;
    int max;
};
// Small, odd, power-of-two, huge and signed spans, and the whole int range.
const std::vector<Span> kSpans = {{0, 2},       {0, 3},          {-5, 5},         {0, 64},     {1, 1000},
                                  {-40000, 7},  {0, 1 << 30},    {0, INT_MAX},    {INT_MIN, 0}, {INT_MIN, INT_MAX},
                                  {-1, INT_MAX}};

#if defined(__GLIBCXX__)
// The recorded runs were made with this library's distributions: the game's draws must be the
// same, or every recording's digest would move.
TEST(RandomSource, DrawsWhatTheRecordingsWereMadeWith) {
    for (std::uint64_t seed : {1ull, 2ull, 7ull, 42ull, 1234567ull, 0xdeadbeefcafeull}) {
        Random game(seed);
        std::mt19937_64 reference(seed);
        for (int round = 0; round < 400; ++round) {
            for (const Span& s : kSpans) {
                std::uniform_int_distribution<long long> d(s.min, static_cast<long long>(s.max) - 1);
                ASSERT_EQ(game.range(s.min, s.max), d(reference)) << "seed " << seed << " span " << s.min << ".." << s.max;
            }
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            ASSERT_EQ(game.unit(), unit(reference)) << "seed " << seed;
            const float f = game.range(-2.0f, 3.0f);  // keeps both in step: one engine draw each
            reference();
            ASSERT_GE(f, -2.0f);
        }
    }
}
#endif

// Known sequences for fixed seeds, the same on every build (desktop and browser).
TEST(RandomSource, KnownSequencesForFixedSeeds) {
    struct Known {
        std::uint64_t seed;
        std::vector<long long> ints;  // range(0, 10) x4, range(-1000, 1000) x2, range(INT_MIN, INT_MAX) x2
        std::vector<float> floats;    // range(0, 1) x2, range(-5, 5) x2
        double unit;                  // then unit()
    };
    const std::vector<Known> known = {
        {1, {1, 1, 4, 0, -299, 822, -125618635, -1827830535}, {0.454093754f, 0.756937087f, 0.916851044f, 4.73557091f}, 0x1.944d435081324p-1},
        {7, {7, 9, 1, 8, -718, -890, 1428175325, 1721038390}, {0.324683666f, 0.405357301f, -2.90155172f, 1.58323383f}, 0x1.96fbf0f2a3433p-2},
        {20270104, {3, 5, 5, 6, -155, -193, -946035846, -1900853820}, {0.610884309f, 0.69721216f, -4.71867466f, 4.21046257f}, 0x1.46128f2a89a83p-1},
    };
    for (const Known& k : known) {
        Random r(k.seed);
        std::vector<long long> ints;
        for (int i = 0; i < 4; ++i) ints.push_back(r.range(0, 10));
        for (int i = 0; i < 2; ++i) ints.push_back(r.range(-1000, 1000));
        for (int i = 0; i < 2; ++i) ints.push_back(r.range(INT_MIN, INT_MAX));
        std::vector<float> floats;
        for (int i = 0; i < 2; ++i) floats.push_back(r.range(0.0f, 1.0f));
        for (int i = 0; i < 2; ++i) floats.push_back(r.range(-5.0f, 5.0f));
        EXPECT_EQ(ints, k.ints) << "seed " << k.seed;
        EXPECT_EQ(floats, k.floats) << "seed " << k.seed;
        EXPECT_EQ(r.unit(), k.unit) << "seed " << k.seed;
    }
}

}  // namespace
