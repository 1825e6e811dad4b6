// The automatic quality's pick: the highest level whose predicted frame fits 60 frames a second
// with a margin, from the lit pass's cost at the window's size.
#include <gtest/gtest.h>

#include "platform/settings/AutomaticQuality.h"

namespace {

using namespace iron;

TEST(AutomaticQualityTest, PicksTheHighestLevelThatFitsForTheCostAndTheWindow) {
    const struct {
        double litPassMs;
        glm::ivec2 window;
        int level;
    } cases[] = {
        {0.8, {1280, 720}, 2},    // a real GPU
        {4.7, {1280, 720}, 2},    // two software cores at 720p
        {5.5, {1280, 720}, 1},    // a little slower: High no longer fits
        {5.5, {1920, 1080}, 2},   // the same pass over more pixels: the shadow map weighs less
        {7.0, {1920, 1080}, 1},
        {10.5, {1920, 1080}, 0},  // two software cores at 1080p
        {60.0, {800, 480}, 0},    // nothing fits: the cheapest
        {0.0, {1280, 720}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.litPassMs << " ms at " << c.window.x << "x" << c.window.y);
        EXPECT_EQ(pickQuality(c.litPassMs, c.window), c.level);
        if (c.level < 2) {
            EXPECT_GT(predictedFrameMs(c.level + 1, c.litPassMs, c.window), kAutomaticBudgetMs);
        }
        if (c.level > 0) {
            EXPECT_LE(predictedFrameMs(c.level, c.litPassMs, c.window), kAutomaticBudgetMs);
        }
    }
    // Each level down is cheaper for the same machine and window.
    EXPECT_LT(predictedFrameMs(1, 5.0, {1280, 720}), predictedFrameMs(2, 5.0, {1280, 720}));
    EXPECT_LT(predictedFrameMs(0, 5.0, {1280, 720}), predictedFrameMs(1, 5.0, {1280, 720}));
}

}  // namespace
