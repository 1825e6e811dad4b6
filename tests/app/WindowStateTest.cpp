// The window's events as the loop reads them: when game time stands still and when the run ends.

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/app/host/WindowState.h"

namespace {

using iron::WindowState;

SDL_Event windowEvent(SDL_WindowEventID id) {
    // Zeroed first, so the fields not set here, such as the window id and the sizes, are 0.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

TEST(WindowState, GameTimeStandsStillWhileMinimisedOrUnfocusedAndGoesOnWhenBoth) {
    struct Case {
        const char* what;
        std::vector<SDL_WindowEventID> events;
        bool paused;
    };
    // Focus and minimising must be tracked apart. After focus lost, minimised, restored, the
    // window is visible again but still lacks focus, so the game stays paused; a single flag
    // cleared by any good event would fail here.
    const Case cases[] = {
        {"a fresh window plays", {}, false},
        {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, true},
        {"focus back", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
        {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, true},
        {"restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, false},
        {"restored but still without focus",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         true},
        {"focus back but still minimised", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, true},
        {"hidden, then shown", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, false},
        {"a resize changes nothing", {SDL_WINDOWEVENT_SIZE_CHANGED}, false},
    };
    for (const Case& c : cases) {
        // A new state for each case, so no pause carries over, with the events fed in the order
        // listed.
        WindowState state;
        for (SDL_WindowEventID id : c.events) state.handle(windowEvent(id));
        EXPECT_EQ(state.paused(), c.paused) << c.what;
        // None of these events may end the run, even those that pause it.
        EXPECT_FALSE(state.closed()) << c.what;
    }
}

TEST(WindowState, ClosingTheWindowOrAQuitEndsTheRunAndAResizeIsReported) {
    WindowState closedByButton;
    closedByButton.handle(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(closedByButton.closed());

    WindowState quit;
    SDL_Event e{};
    // SDL_QUIT is an event type of its own, not a window event, so windowEvent cannot build it.
    e.type = SDL_QUIT;
    quit.handle(e);
    EXPECT_TRUE(quit.closed());

    WindowState resized;
    // The return value reports a resize: true for the size change, false for the focus loss.
    EXPECT_TRUE(resized.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)));
    EXPECT_FALSE(resized.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
}

}  // namespace
