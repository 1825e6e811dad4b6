#include "platform/app/host/X11WindowWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <csignal>

#if defined(SDL_VIDEO_DRIVER_X11)
// Last: Xlib's macros (None, Bool, Status) would otherwise rewrite the headers above.
#include <X11/Xlib.h>
#endif

namespace iron {

namespace {

volatile std::sig_atomic_t gone = 0;
volatile std::sig_atomic_t lost = 0;

#if defined(SDL_VIDEO_DRIVER_X11)
::Window watched = 0;
XErrorHandler previous = nullptr;

int onXError(Display* display, XErrorEvent* error) {
    if (watched != 0 && (error->resourceid == watched || error->error_code == BadWindow || error->error_code == BadDrawable)) {
        gone = 1;
        return 0;
    }
    return previous != nullptr ? previous(display, error) : 0;
}

// Called first when the connection breaks; Xlib's own would print its message and leave the
// exit to the handler below.
int onXConnectionBroken(Display*) {
    lost = 1;
    gone = 1;
    return 0;
}

// Xlib's default here is exit(1). Returning leaves the display marked dead: every later call on
// it returns at once, and the frame loop ends the run before it draws again.
void onXConnectionExit(Display*, void*) {}
#endif

}  // namespace

void X11WindowWatch::watch(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    gone = 0;
    lost = 0;
    watched = info.info.x11.window;
    static const bool installed = [] {
        previous = XSetErrorHandler(onXError);
        XSetIOErrorHandler(onXConnectionBroken);
        return true;
    }();
    (void)installed;
    XSetIOErrorExitHandler(info.info.x11.display, onXConnectionExit, nullptr);
    // DestroyNotify comes as a system event; SDL drops those unless asked.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}

bool X11WindowWatch::handle(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && watched != 0 && x.xdestroywindow.window == watched) gone = 1;
#else
    (void)event;
#endif
    return gone != 0;
}

bool X11WindowWatch::windowGone() { return gone != 0; }

bool X11WindowWatch::connectionLost() { return lost != 0; }

}  // namespace iron
