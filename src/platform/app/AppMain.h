#pragma once
// The program: reads the command line, then plays (in a window, offscreen or headless) or
// runs a scenario. Exit status: 0 done (every expectation held), 1 a scenario line failed, the
// start scene did not load, a screenshot asked for could not be written, or another copy of the
// game holds the data folder; 2 the run could not begin (bad command line, missing or non-text
// scenario file, unusable data folder, no OpenGL context for a window or offscreen).

#include <filesystem>
#include <iosfwd>

#include "platform/app/WorldBuilder.h"

namespace iron {

struct AppSetup {
    RegisterTypes registerGame;
    std::filesystem::path defaultAssetDir;
    // Hands a plain run to the game's demo pilot (--demo).
    std::function<void(World&)> startDemo;
};

int runApp(int argc, const char* const* argv, const AppSetup& setup, std::ostream& out, std::ostream& err);

}  // namespace iron
