#pragma once
// How many pixels a browser page draws into: the canvas's CSS size times the device pixel ratio,
// scaled down (the same factor on both sides) so a frame holds at most `maxPixels`. A phone with a
// pixel ratio of 3 would otherwise fill a 2400x1440 drawable for an 800x480 page, three times the
// fill of a 1080p frame for no visible gain.

#include <glm/glm.hpp>

namespace iron {

// 1920x1080: a phone at a pixel ratio of 2 (800x480 -> 1600x960) keeps its full sharpness.
inline constexpr int kMaxDrawablePixels = 1920 * 1080;

// At least 1x1; a ratio below 1 (or not a number) counts as 1.
glm::ivec2 cappedDrawableSize(glm::vec2 cssSize, float devicePixelRatio, int maxPixels = kMaxDrawablePixels);

}  // namespace iron
