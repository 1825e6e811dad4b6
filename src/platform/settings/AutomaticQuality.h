#pragma once
// Picks the quality level for the machine the game runs on, until the player picks one: from the
// time one lit full-screen pass takes at the window's size, each level's frame is predicted and
// the highest whose frame fits 60 frames a second with a margin is taken.

#include <glm/glm.hpp>

namespace iron {

// The frame a level is predicted to take, in ms, when one lit full-screen pass at `window`'s
// size takes `litPassMs`: its 3D view at the level's render scale, its fixed-size passes (the
// shadow map), the upscale when it scales, and the widgets at full size.
double predictedFrameMs(int level, double litPassMs, glm::ivec2 window);

// The most a picked level's predicted frame may take: 60 frames a second with a fifth to spare.
inline constexpr double kAutomaticBudgetMs = 1000.0 / 60.0 * 0.8;

// The highest level (2 high, 1 medium, 0 low) whose predicted frame fits kAutomaticBudgetMs;
// low when none does.
int pickQuality(double litPassMs, glm::ivec2 window);

}  // namespace iron
