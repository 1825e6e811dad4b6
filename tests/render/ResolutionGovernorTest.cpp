// The automatic render scale over sequences of frame times: down under load that lasts, up after
// headroom that lasts, and never back and forth on a noisy but steady frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/render/ResolutionGovernor.h"

namespace {

using namespace iron;

// A machine whose frame takes `fixed` ms plus `perScreen` ms for each full screen of 3D pixels,
// with a steady noise of up to `noise` ms either way (a fixed sequence).
struct Machine {
    double fixed, perScreen, noise;
    std::uint32_t seed = 12345u;
    double frame(float scale) {
        seed = seed * 1664525u + 1013904223u;
        const double unit = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        return fixed + perScreen * static_cast<double>(scale) * static_cast<double>(scale) + noise * unit;
    }
};

// Runs `frames` frames of `machine` through `g`; returns the scales seen, one per frame.
std::vector<float> run(ResolutionGovernor& g, Machine& machine, int frames) {
    std::vector<float> scales;
    for (int i = 0; i < frames; ++i) scales.push_back(g.frame(machine.frame(g.scale())));
    return scales;
}

TEST(ResolutionGovernorTest, StepsDownUnderSustainedLoadButNotForASpike) {
    ResolutionGovernor g;
    for (int i = 0; i < 600; ++i) g.frame(i % 100 < 12 ? 45.0 : 11.0);  // a 12-frame hitch each 100 frames
    EXPECT_EQ(g.scale(), 1.0f);
    EXPECT_EQ(g.changes(), 0);

    // Load that does not go away with the pixels (the CPU's): down to 0.7, then 0.5, no further.
    for (int i = 0; i < 30; ++i) g.frame(25.0);
    EXPECT_EQ(g.scale(), 1.0f) << "not after half a second of it";
    for (int i = 0; i < 30; ++i) g.frame(25.0);
    EXPECT_EQ(g.scale(), 0.7f);
    for (int i = 0; i < 600; ++i) g.frame(25.0);
    EXPECT_EQ(g.scale(), 0.5f);
    EXPECT_EQ(g.changes(), 2);
}

TEST(ResolutionGovernorTest, StepsUpAfterSustainedHeadroomOnlyWhereTheLargerViewFits) {
    // 28 ms at full size: 0.5 takes about 8.5 ms, 0.7 about 14.7 (over the up margin), 1.0 28.
    Machine machine{2.0, 26.0, 1.5};
    ResolutionGovernor g;
    g.reset(0.5f);
    std::vector<float> scales = run(g, machine, 3000);
    EXPECT_EQ(scales.back(), 0.5f) << "0.7's predicted frame does not fit with room: it stays";
    EXPECT_EQ(g.changes(), 0);

    // A lighter scene: 0.7 fits with room, 1.0 does not.
    Machine lighter{2.0, 12.0, 1.5};
    scales = run(g, lighter, 3000);
    EXPECT_EQ(scales.back(), 0.7f);
    EXPECT_EQ(g.changes(), 1);
    EXPECT_EQ(std::count(scales.begin(), scales.begin() + 60, 0.7f), 0) << "not before the headroom has lasted a second";
    Machine light{2.0, 6.0, 1.5};
    EXPECT_EQ(run(g, light, 3000).back(), 1.0f);
}

TEST(ResolutionGovernorTest, NeverOscillatesOnANoisyButSteadyFrame) {
    const Machine machines[] = {
        {2.0, 18.0, 8.0},   // just over the budget at full size, very noisy
        {2.0, 16.5, 10.0},  // right at the line where stepping down starts
        {4.0, 24.0, 6.0},   // well over: down to 0.7 and it stays
        {1.0, 8.0, 7.0},    // comfortably under: stays at full size
    };
    for (Machine m : machines) {
        SCOPED_TRACE(testing::Message() << m.fixed << " + " << m.perScreen << " ms, noise " << m.noise);
        ResolutionGovernor g;
        run(g, m, 36000);  // ten minutes
        EXPECT_LE(g.changes(), 1);
    }
}

}  // namespace
