#pragma once
// The engine's systems and shared services, installed into a world in one fixed order. A system's
// phase hooks run in the order it sits in the registry, so this list, and nothing a scene happens
// to enable first, decides that order. Each system's `of(world)` only finds it.
//
// The order, for every world the builder makes (and every test world that installs them):
//   NoticeBoard       service: messages shown to the player for a while
//   JoystickEvents    service: the touch joystick's events to its subscribers
//   HouseAds          frame end: the placeholder widgets of the ads that are up (also AdMediation)
//   AudioMixer        frame end: the sources' requests become voices, the listener follows the camera
//   AudioSourceList   the sources the mixer walks
//   PhysicsWorld      physics step (Bullet, contacts); frame end: rebuilds and pruning
//   RenderList        the drawables the renderer walks
//   UiInput           input phase: the widgets' hit tests
//   KeyBindings       input phase: keys and gamepad buttons press on-screen buttons
// The world builder puts the player's settings (SettingsApplier.h) right after them, once the
// settings store is open: its render hook sets the quality before the scene is drawn.
// A rendered run then adds its GL systems (RenderSystems.h: the scene's render phase, then the
// ui's overlay phase) and the SDL event pump, and the game may add systems of its own after
// these (the demo pilot's frame end runs after the house ads').

#include "platform/audio/AudioMixer.h"

namespace iron {

class World;

struct EngineSystemsConfig {
    // The house ads show their placeholders (false: --no-ads).
    bool ads = true;
    // Windowed runs play on the sound device; every other world is silent.
    AudioOutput audio = AudioOutput::Silent;
};

// Installs the list above into `world`, and the render side's sky; call once, before any scene.
void installEngineSystems(World& world, const EngineSystemsConfig& config = {});

}  // namespace iron
