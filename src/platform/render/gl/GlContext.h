#pragma once
// An OpenGL 3.3 core context on an SDL window: a real window, or a hidden one through SDL's
// offscreen video driver (EGL; Mesa's software renderer where there is no GPU), so tests,
// screenshots and benchmarks render without a display. SDL's video part and the GL driver stay
// up from the first context to the end of the program (so the next context starts at once and the
// driver is not unloaded under the sanitizers' leak check); a context on another SDL video
// driver can then no longer be made in the same program.

#include <deque>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Checked.h"
#include "platform/render/RgbaImage.h"

struct SDL_Window;

namespace iron {

struct GlContextOptions {
    glm::ivec2 size{1280, 720};
    bool offscreen = false;   // the offscreen driver, whatever SDL_VIDEODRIVER says
    bool fullscreen = false;  // desktop-sized, borderless
    bool resizable = true;
    bool vsync = true;  // windows only: an offscreen frame has no display to wait for
    std::string title = "Ironshift";
};

class GlContext {
public:
    // Opens the window and makes its context current; fails when SDL cannot give an OpenGL 3.3
    // core context.
    static Checked<std::unique_ptr<GlContext>> create(const GlContextOptions& options);
    // Only create() makes one (the key is private).
    struct Key {
        explicit Key() = default;
    };
    explicit GlContext(Key) {}
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // The pixels the frame is drawn into (can differ from the window size on high-DPI screens).
    glm::ivec2 drawableSize() const;
    void makeCurrent();
    // Shows the frame drawn since the last swap. At most kFramesInFlight frames are queued for the
    // GPU (a fence per frame): when there would be more, it waits for the oldest to finish,
    // offscreen as in a window, so a slow GPU holds the loop back instead of piling up frames in
    // memory. One is enough: the GPU draws a frame while the next is stepped and issued (with two
    // on the software renderer, memory rose and frames came no faster).
    void swap();
    static constexpr int kFramesInFlight = 1;
    // Frames swapped whose drawing may still be running (at most kFramesInFlight).
    int framesInFlight() const { return static_cast<int>(fences_.size()); }
    // Waits until everything drawn so far is done (benchmarks time the drawing this way).
    void finish();
    // The frame drawn so far (call before swap()).
    RgbaImage readPixels() const;
    bool offscreen() const { return offscreen_; }
    // The largest frame the driver draws into (its viewport and renderbuffer limits).
    glm::ivec2 largestFramebuffer() const;

    // The connection to the display broke: the window and context are left to the process's end,
    // since SDL's teardown would wait on the dead connection for events that never come.
    void abandonDisplay() { displayLost_ = true; }

    // For the window loop and the overlay's SDL and OpenGL backends.
    SDL_Window* window() const { return window_; }
    void* nativeContext() const { return context_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool displayLost_ = false;
    std::deque<void*> fences_;  // GLsync, oldest first
};

}  // namespace iron
