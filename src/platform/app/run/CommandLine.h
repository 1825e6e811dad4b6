#pragma once
// Reads the command line:
//   ironshift [--script FILE] [--data-dir DIR] [--assets DIR] [--seed N] [--headless|--offscreen]
//             [--scene NAME|INDEX] [--frames N] [--no-ads]
//             [--fullscreen] [--size WxH] [--screenshot DIR [--every K]] [--verbose]
//             [--record FILE | --replay FILE [--check]]

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "platform/app/run/AppOptions.h"

namespace iron {

// The options of a run, or the status to exit with at once (--help prints and gives 0; a bad
// command line prints why and gives 2).
struct CommandLine {
    std::optional<AppOptions> options;
    int exitStatus = 0;
};

// Parses argv; help goes to `out`, errors to `err`.
CommandLine parseCommandLine(int argc, const char* const* argv, const std::filesystem::path& defaultAssetDir,
                             std::ostream& out, std::ostream& err);

}  // namespace iron
