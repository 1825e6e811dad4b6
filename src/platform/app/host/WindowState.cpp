/*
 * Folds SDL's event stream into three flags that the frame loop can read at any time; closed_
 * stays set once raised, while the other two follow the latest event.
 */
#include "platform/app/host/WindowState.h"

#include <SDL.h>

namespace iron {

bool WindowState::handle(const SDL_Event& event) {
    if (event.type == SDL_QUIT) closed_ = true;
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost_ = false;
            break;
        // SDL sends this for resizes by the user and by the program alike, so
        // SDL_WINDOWEVENT_RESIZED can fall to the default.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return true;
        default:
            break;
    }
    return false;
}

}  // namespace iron
