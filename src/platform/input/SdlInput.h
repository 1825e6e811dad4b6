#pragma once
// Turns SDL events into the world's input state: the keyboard (by key position, so WASD stays
// where it is on any layout), the mouse's left button as finger 0, several touches at once
// (fingers 1, 2, ...), and gamepads through SDL's game-controller API, plugged in and out while
// the game runs. The back key is Escape, a phone's back key or a gamepad's Start. Losing the
// window's focus, or the app going to the background, lets go of everything held.
//
// This header stays free of SDL; the app's event pump hands each event to handle().

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/World.h"

union SDL_Event;
struct SDL_Window;

namespace iron {

class SdlInput {
public:
    explicit SdlInput(World& world);
    ~SdlInput();  // closes the gamepads it opened
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Takes one SDL event; true when it was one this translator uses.
    bool handle(const SDL_Event& event);
    // The window's size in the units of mouse events (touch positions are scaled to it).
    void setWindowSize(glm::vec2 size);
    // Gamepads open now.
    int gamepadCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Makes the world ready for player input: the key-binding system and an SDL translator, which
// the app's event pump feeds (it is also the world's SdlInput service).
std::shared_ptr<SdlInput> installInput(World& world);

// Tells the world's SdlInput, when it has one, the size `window` has now (as a frame loop starts
// and after each resize).
void tellInputTheWindowSize(World& world, SDL_Window* window);

}  // namespace iron
