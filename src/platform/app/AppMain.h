#pragma once
// The program: reads the command line, then plays (in a window, offscreen or headless), runs a
// scenario or replays a recorded run. Exit status: 0 done (every expectation held), 1 a scenario
// line failed, a replay's check found a difference, the start scene did not load, a screenshot
// asked for could not be written, or another copy of the game holds the data folder; 2 the run
// could not begin (bad command line, missing or non-text scenario file, a file that is not a
// sound recording or records a scene this game does not have, unusable data folder, no OpenGL
// context for a window or offscreen).

#include <filesystem>
#include <iosfwd>

#include "platform/app/run/WorldBuilder.h"
#include "platform/replay/StateDigest.h"

namespace iron {

struct AppSetup {
    RegisterTypes registerGame;
    std::filesystem::path defaultAssetDir;
    // Hands a plain run to the game's demo pilot (--demo).
    std::function<void(World&)> startDemo;
    // The game's state as recordings keep it every second (the scene and time without it).
    DigestFunction digest;
    // How a run stands, in the game's words (the scene's name without it).
    OutcomeFunction outcome;
    // The level on screen in the game's words ("Level 3"), for the screenshots' index.
    OutcomeFunction level;
};

int runApp(int argc, const char* const* argv, const AppSetup& setup, std::ostream& out, std::ostream& err);

}  // namespace iron
