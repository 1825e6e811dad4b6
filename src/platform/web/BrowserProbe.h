#pragma once
// What a page-driving test may ask the running game, from JavaScript (Module.ccall): the scene's
// name, the game frames run, a saved setting, and where a widget is on the page, so a test taps what a player
// would tap without knowing the layout. Read-only: nothing here changes the game.

namespace iron {

class World;
class GlContext;
class BrowserFrameLoop;

// The run the probes read (null: none, the probes answer empty).
void setProbedRun(World* world, GlContext* context, const BrowserFrameLoop* loop);

}  // namespace iron
