#pragma once
// An X window destroyed under the game (by another client, or a window manager that kills it)
// would end the program through Xlib's default error handler, with status 1 and the settings
// not closed. Watching the window instead turns that into a plain end of the run: the
// destruction (or the first error about the window) is noted, and the frame loop ends the run
// cleanly. Later errors about the gone window (SDL tearing it down) are let pass. A connection to
// the X server that breaks (the server killed, the game's client killed by another) would end the
// program in Xlib with status 1, its files not closed and its recording cut off: Xlib is told
// instead to carry on with a dead display, every X call after that doing nothing, and the window
// counts as gone, so the run ends the same way. Does nothing where SDL does not use X.

union SDL_Event;
struct SDL_Window;

namespace iron {

class X11WindowWatch {
public:
    // Starts watching `window` (the handler stays for the rest of the program: the window's
    // teardown comes after the watch).
    static void watch(SDL_Window* window);
    // Takes one event from the pump; true when it says the window was destroyed.
    static bool handle(const SDL_Event& event);
    // The window is gone (destroyed, or X said it no longer exists, or the connection broke).
    static bool windowGone();
    // The connection to the X server broke.
    static bool connectionLost();
};

}  // namespace iron
