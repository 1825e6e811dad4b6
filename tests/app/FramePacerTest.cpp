// The frame pacer against a fake clock: how many fixed frames each render gets.

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/run/FramePacer.h"

namespace {

using iron::FramePacer;

constexpr double kFrame = 1.0 / 60.0;

// Renders `renders` times, `interval` seconds apart (after the starting call); the game frames run.
int framesOver(FramePacer& pacer, double interval, int renders, double start = 0.0) {
    pacer.framesDue(start);
    int total = 0;
    for (int i = 1; i <= renders; ++i) total += pacer.framesDue(start + i * interval);
    return total;
}

TEST(FramePacer, KeepsRealSpeedAtAnyRenderRateItCanKeepUpWith) {
    struct Case {
        const char* machine;
        double interval;  // between renders
        int renders;      // over one second
        int frames;       // game frames in that second
    };
    const Case cases[] = {
        {"60 Hz display", kFrame, 60, 60},
        {"144 Hz display", 1.0 / 144.0, 144, 60},
        {"30 fps", 1.0 / 30.0, 30, 60},
        {"20 fps", 1.0 / 20.0, 20, 60},
        {"15 fps, at the cap", 1.0 / 15.0, 15, 60},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        EXPECT_EQ(framesOver(pacer, c.interval, c.renders), c.frames) << c.machine;
        EXPECT_DOUBLE_EQ(pacer.dropped(), 0.0) << c.machine;
    }
}

TEST(FramePacer, AVerySlowMachineRunsSlowerInsteadOfSpiralling) {
    FramePacer pacer(kFrame, 4);
    // Half a second per render: 30 frames are due each time, 4 run, the rest is let go.
    EXPECT_EQ(framesOver(pacer, 0.5, 4), 16);
    EXPECT_NEAR(pacer.dropped(), 4 * (0.5 - 4 * kFrame), 1e-9);
    EXPECT_EQ(pacer.pending(), 0.0);
    // Once it is fast again, no backlog is left to make up.
    EXPECT_EQ(pacer.framesDue(2.0 + kFrame), 1);
}

TEST(FramePacer, SequencesOfClockReadings) {
    struct Step {
        double now;
        int frames;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the first reading only starts", {{5.0, 0}, {5.0 + kFrame, 1}}},
        {"a late render catches up", {{0.0, 0}, {kFrame, 1}, {4 * kFrame, 3}, {5 * kFrame, 1}}},
        {"part frames add up", {{0.0, 0}, {0.6 * kFrame, 0}, {1.2 * kFrame, 1}, {1.8 * kFrame, 0}, {2.4 * kFrame, 1}}},
        {"a clock that steps back counts no time", {{1.0, 0}, {0.5, 0}, {0.5 + kFrame, 1}}},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(pacer.framesDue(c.steps[i].now), c.steps[i].frames) << c.what << ", reading " << i;
        }
    }
}

TEST(FramePacer, TimeWhilePausedIsNotMadeUp) {
    FramePacer pacer;
    pacer.framesDue(0.0);
    EXPECT_EQ(pacer.framesDue(0.5 * kFrame), 0);
    pacer.pause();                            // focus lost
    EXPECT_EQ(pacer.framesDue(30.0), 0);      // back after half a minute: starts afresh
    EXPECT_EQ(pacer.framesDue(30.0 + kFrame), 1);
    EXPECT_EQ(pacer.dropped(), 0.0);
}

}  // namespace
