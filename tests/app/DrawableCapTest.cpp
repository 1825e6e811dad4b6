// The browser's drawing size: the page's CSS size times its pixel ratio, capped in total pixels.

#include <gtest/gtest.h>

#include <limits>

#include "platform/app/host/DrawableCap.h"

namespace {

struct Case {
    glm::vec2 css;
    float ratio;
    glm::ivec2 drawn;
};

TEST(DrawableCap, ThePixelRatioCountsUntilTheCapThenBothSidesShrinkAlike) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{800, 480}, 1.0f, {800, 480}},
        {{800, 480}, 2.0f, {1600, 960}},    // a phone at 2: full sharpness
        {{800, 480}, 3.0f, {1859, 1115}},   // at 3 it would be 2400x1440
        {{1920, 1080}, 1.0f, {1920, 1080}}, // exactly the cap
        {{2560, 1440}, 2.0f, {2560, 1440}}, // larger than the cap: never below the CSS pixels
        {{800, 480}, 0.5f, {800, 480}},     // a ratio below 1 counts as 1
        {{800, 480}, nan, {800, 480}},
        {{0, 0}, 2.0f, {2, 2}},             // an empty page still has a pixel
    };
    for (const Case& c : cases) {
        const glm::ivec2 got = iron::cappedDrawableSize(c.css, c.ratio);
        EXPECT_EQ(got, c.drawn) << c.css.x << "x" << c.css.y << " at " << c.ratio;
        EXPECT_LE(static_cast<long>(got.x) * got.y, std::max<long>(iron::kMaxDrawablePixels, static_cast<long>(c.css.x * c.css.y)));
    }
}

// With the quality automatic, a machine that holds only Low at the page's full drawable draws at
// most a 1280x720 window's pixels; any other, or one not measured yet, draws the full drawable.
TEST(DrawableCap, AMachineThatHoldsOnlyLowDrawsAtMostA720pWindow) {
    struct Machine {
        const char* what;
        glm::vec2 css;
        float ratio;
        double litPassMsPerMegapixel;
        glm::ivec2 drawn;
    };
    const Machine cases[] = {
        {"not measured yet", {800, 480}, 2.0f, 0.0, {1600, 960}},
        {"a machine that holds High", {800, 480}, 2.0f, 2.0, {1600, 960}},
        {"a machine that holds only Low", {800, 480}, 2.0f, 12.0, {1239, 743}},
        {"only Low, on a phone at 3", {800, 480}, 3.0f, 12.0, {1239, 743}},
        {"only Low, a page already smaller", {800, 480}, 1.0f, 40.0, {800, 480}},
        {"only Low, a page larger than 720p: never below its CSS pixels", {1600, 900}, 1.0f, 40.0, {1600, 900}},
    };
    for (const Machine& m : cases) {
        EXPECT_EQ(iron::automaticDrawableSize(m.css, m.ratio, m.litPassMsPerMegapixel), m.drawn) << m.what;
    }
}

}  // namespace
