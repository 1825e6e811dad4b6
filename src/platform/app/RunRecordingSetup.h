#pragma once
// How a plain run is recorded: into the file --record names, or else into the data folder's
// recordings/ folder, which keeps the last three runs (run-1.ironrun is the newest), each capped
// in size.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/AppMain.h"
#include "platform/replay/RunRecorder.h"

namespace iron {

// Runs kept in the data folder.
constexpr int kRunsKept = 3;
// A recording the game keeps by itself stops taking frames here (about an hour of play).
constexpr std::uint64_t kKeptRunCap = 8ull << 20;
// A recording asked for with --record may be longer.
constexpr std::uint64_t kAskedRunCap = 64ull << 20;

// The data folder's recordings.
std::filesystem::path recordingsFolder(const std::filesystem::path& dataDir);

// The header of a run about to start as `options` ask, with the settings `built` holds now (the
// scene is filled in once it has loaded).
RunHeader runHeaderFor(const AppOptions& options, WorldBuilder& built);

// Starts recording the run and hands it to `built` as its frame tap; also the world's RunRecorder
// service. Null (one error line on the log) when the file cannot be written: the run plays on.
std::shared_ptr<RunRecorder> startRecording(const AppOptions& options, const AppSetup& setup, const std::filesystem::path& dataDir,
                                            const RunHeader& header, WorldBuilder& built);

// The game's digest and outcome, or the platform's own when the game gives none.
StateDigest digestOf(const AppSetup& setup, World& world);
std::string outcomeOf(const AppSetup& setup, World& world);

}  // namespace iron
