/*
 * Builds SDL events in memory and feeds them to the translator that fills the world's input. The
 * builder functions start from a zeroed event and set the type and a few fields, so whatever a
 * test doesn't choose stays zero. InputTest hands events straight to the translator, while other
 * tests push the same events through SDL's queue. Either way a test must step a frame after
 * sending before it checks the effect.
 */
#pragma once
// A headless game world with an SDL input translator, and SDL events built by hand the way SDL
// delivers them (no device or window needed).

#include <SDL.h>

#include "platform/input/SdlInput.h"
#include "support/HeadlessGameTest.h"

namespace inputtest {

using namespace iron;
using testsupport::kFrame;

inline SDL_Event keyEvent(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = code;
    return e;
}

inline SDL_Event axisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    // SDL axis values run from -32768 to 32767, and a stick pushed up reports a negative Y.
    e.caxis.value = value;
    return e;
}

inline SDL_Event padButtonEvent(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

inline SDL_Event padRemovedEvent(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the pad's instance id here, the same id its axis and button events
    // carry.
    e.cdevice.which = pad;
    return e;
}

// A finger at (x, y), as fractions of the window.
inline SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

inline SDL_Event mouseButtonEvent(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event mouseMotionEvent(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    // The left button is marked as held, so the motion reads as a drag and not as a hover.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

inline SDL_Event windowEvent(SDL_WindowEventID id, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    // For a size change these two values are the new width and height.
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

class InputTest : public testsupport::HeadlessGameTest {
protected:
    // With this size a finger at fractions (0.5, 0.25) is at pixel (500, 200).
    InputTest() { sdl->setWindowSize({1000.0f, 800.0f}); }

    void send(const SDL_Event& e) { sdl->handle(e); }
    void sendKey(SDL_Scancode code, bool down) { send(keyEvent(code, down)); }
    // Both events arrive before the next frame, so a tap tests that a press shorter than a frame
    // is not lost.
    void tap(SDL_Scancode code) {
        sendKey(code, true);
        sendKey(code, false);
    }

    std::shared_ptr<SdlInput> sdl = installInput(world);
};

}  // namespace inputtest
