#pragma once
// A headless world for the player's forms: the platform's and the game's types, an in-memory
// settings store and analytics sink, the shared statics at their program-start values, and
// frames of 1/60 s.

#include <gtest/gtest.h>

#include "support/HeadlessGameTest.h"

namespace playertest {

using namespace iron;

using testsupport::kFrame;

inline void expectNear(glm::vec3 actual, glm::vec3 wanted, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, wanted.x, eps);
    EXPECT_NEAR(actual.y, wanted.y, eps);
    EXPECT_NEAR(actual.z, wanted.z, eps);
}

using PlayerTest = testsupport::HeadlessGameTest;

}  // namespace playertest
