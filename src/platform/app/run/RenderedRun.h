#pragma once
// A run that renders, in a window or offscreen: opens the OpenGL context, installs rendering
// (and the player's input when asked) and runs the frame loop until it ends.

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "platform/app/host/Screenshots.h"
#include "platform/app/run/AppOptions.h"

namespace iron {

class WorldBuilder;

struct RenderedRun {
    int frames = 0;       // game frames run
    bool closed = false;      // the player closed the window
    bool windowGone = false;  // the window was destroyed under the game
    bool displayLost = false;  // the connection to the display broke (windowGone is set too)
    std::optional<Screenshots> screenshots;
    bool screenshotFailed = false;
    std::optional<std::filesystem::path> video;  // written, with its frame count
    int videoFrames = 0;
    bool videoFailed = false;

    // Screenshots or a video were asked for and not written: the run fails, so a script that
    // relies on them notices.
    bool picturesFailed() const { return screenshotFailed || videoFailed; }
};

// The run's "Screenshots: ..." and "Video: ..." lines, for those it kept.
void reportPictures(const RenderedRun& run, std::ostream& out);

// Plays `built` as `options` ask (window or offscreen, size, screenshots, a video). `frames` limits the run
// (unset: a window runs until closed, offscreen kDefaultFrames); without `playerInput` the
// keyboard, mouse and gamepads reach nothing (a replay feeds its own input). False (the reason on
// `err`) when no OpenGL context opens.
bool runRendered(const AppOptions& options, WorldBuilder& built, std::optional<int> frames, bool playerInput, RenderedRun& outcome,
                 std::ostream& err);

// Runs `built`'s frames to where `options` send them: rendered (runRendered), or nowhere at all
// (headless: `frames` of them, kDefaultFrames when unset, as fast as they run). The one place a
// run's frames go out, whatever its input; false as runRendered.
bool playFrames(const AppOptions& options, WorldBuilder& built, std::optional<int> frames, bool playerInput, RenderedRun& outcome,
                std::ostream& err);

}  // namespace iron
