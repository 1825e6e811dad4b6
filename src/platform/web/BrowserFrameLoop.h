#pragma once
// One step per browser frame (emscripten's main loop, on requestAnimationFrame), with the desktop
// window's rules: SDL's events go to the input and the window handling, the FramePacer turns the
// page's clock into fixed 1/60 s game frames (at most a few per step; game time stands still while
// the page is hidden or has lost focus), then the frame is drawn. The browser shows it when the
// step returns. Before drawing, the canvas gets its capped drawing size (DrawableCap); after the
// game frames, the data folder is synced when they wrote to it (BrowserDataSync).

#include "platform/app/host/WindowState.h"
#include "platform/app/run/FramePacer.h"
#include "platform/web/BrowserDataSync.h"

namespace iron {

class GlContext;
class WorldBuilder;

class BrowserFrameLoop {
public:
    BrowserFrameLoop(WorldBuilder& built, GlContext& context, BrowserDataSync sync);

    // One browser frame; false once the run has ended (the game quit), after the settings were
    // closed and the data folder synced.
    bool step();
    int frames() const { return frames_; }

private:
    void pumpEvents();
    void fitCanvas();

    WorldBuilder& built_;
    GlContext& context_;
    BrowserDataSync sync_;
    FramePacer pacer_;
    WindowState window_;
    int frames_ = 0;
    bool ended_ = false;
};

}  // namespace iron
