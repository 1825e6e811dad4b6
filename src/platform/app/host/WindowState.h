#pragma once
// What the window's own events say about the run: closed, minimised, focus lost. Game time stands
// still while the window is minimised or has lost focus; offscreen none of this applies.

union SDL_Event;

namespace iron {

class WindowState {
public:
    // Takes one event from the pump; true when it changed the size of the drawable (a resize).
    bool handle(const SDL_Event& event);

    // The player closed the window (or the system asked the program to quit).
    bool closed() const { return closed_; }
    bool minimised() const { return minimised_; }
    bool focusLost() const { return focusLost_; }
    // Game time stands still.
    bool paused() const { return minimised_ || focusLost_; }

private:
    bool closed_ = false;
    bool minimised_ = false;
    bool focusLost_ = false;
};

}  // namespace iron
