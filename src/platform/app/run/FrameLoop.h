#pragma once
// The loop of a run that renders, in a window or offscreen. Each pass: SDL's events go to the
// input (SdlInput) and the loop's own window handling, then the game frames that are due run
// (World::step with the fixed 1/60 s), then the registry's render and overlay phases draw the
// frame, a screenshot is kept when one is due, and the frame is shown.
//
// In a window the frames due come from the wall clock through the FramePacer (at most a few per
// render), and game time stands still while the window has lost focus or is minimised. Offscreen
// there is no display to keep pace with: every render follows exactly one game frame, so a run of
// N frames gives the same pictures on any machine.
//
// The run ends after the frames asked for, when the window is closed or destroyed under the game,
// when the game quits, or on SIGINT/SIGTERM/SIGHUP; then the settings store is closed
// (WorldBuilder::shutdown).

#include <iosfwd>
#include <optional>

#include "platform/app/host/Screenshots.h"
#include "platform/app/host/VideoWriter.h"
#include "platform/app/host/WindowState.h"
#include "platform/app/run/FramePacer.h"

namespace iron {

class GlContext;
class WorldBuilder;

struct FrameLoopOptions {
    std::optional<int> frames;  // game frames to run; unset: until the window is closed
    bool paced = true;          // false: one game frame per render (offscreen)
    std::optional<Screenshots> screenshots;
    std::optional<VideoWriter> video;  // every second game frame's picture, encoded (offscreen runs)
};

struct FrameLoopResult {
    int frames = 0;       // game frames run
    int renders = 0;      // frames drawn
    bool closed = false;  // the player closed the window
    bool windowGone = false;  // ... or it was destroyed under the game (closed is set too)
    bool displayLost = false;  // ... because the connection to the display broke (windowGone is set too)
    // Why a screenshot could not be written (empty when all were).
    std::string screenshotError;
    // Why the video could not be written (empty when it was, or when none was asked for).
    std::string videoError;
};

class FrameLoop {
public:
    // The world's registry must hold the render systems (installRendering) and the context must
    // be current.
    FrameLoop(WorldBuilder& built, GlContext& context, FrameLoopOptions options);

    FrameLoopResult run();
    const FrameLoopOptions& options() const { return options_; }
    FrameLoopOptions& options() { return options_; }

private:
    void pumpEvents(FrameLoopResult& result);
    // Reads the frame just drawn back when a screenshot or the video wants it.
    void keepPicture(int before, bool finished, FrameLoopResult& result);
    static double clockSeconds();

    WorldBuilder& built_;
    GlContext& context_;
    FrameLoopOptions options_;
    FramePacer pacer_;
    WindowState window_;
};

}  // namespace iron
