#pragma once
// Keeps SDL's offscreen video driver, and Mesa's GL driver under it, loaded for the whole test
// program. Every GlContext starts and stops SDL video and loads and unloads GL; were the drivers
// unloaded with the last one, what they keep allocated for their life would become unreachable and the leak checker of
// the sanitizer build would report it as leaked. Call before the first GlContext::create.

#include <SDL.h>

namespace testsupport {

inline void keepOffscreenVideoLoaded() {
    static const bool up = [] {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // The GL library is counted apart from video: each GL window loads it, the last one gone
        // unloads it, unless it is loaded here once more.
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    (void)up;
}

}  // namespace testsupport
