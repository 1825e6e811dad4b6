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

// The most a page draws where the machine, with the quality automatic, holds only Low at the full
// drawable: as many pixels as a 1280x720 window. The widgets, the stretch of the 3D view and the
// page's compositing all grow with the drawable, and on such a machine they are most of the frame.
inline constexpr int kLowQualityDrawablePixels = 1280 * 720;

// The drawable for a page whose quality is automatic: cappedDrawableSize, and at most
// kLowQualityDrawablePixels where the automatic pick for that full drawable is Low, given one lit
// full-screen pass's ms per megapixel (0: not measured yet, the full drawable). The pick is made
// for the full drawable, never the smaller one, so the size cannot go back and forth.
glm::ivec2 automaticDrawableSize(glm::vec2 cssSize, float devicePixelRatio, double litPassMsPerMegapixel);

}  // namespace iron
