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
// service. A file --record names that cannot be written (or exists without --force, is a
// symbolic link, is one of the data folder's own) fails; a kept run that cannot be is null (one
// error line on the log): the run plays on.
Checked<std::shared_ptr<RunRecorder>> startRecording(const AppOptions& options, const AppSetup& setup,
                                                     const std::filesystem::path& dataDir, const RunHeader& header, WorldBuilder& built);

// True when `file` is one of the files the game keeps in `dataDir` (settings, lock, logs,
// analytics, the kept runs), which a recording asked for by name must not replace.
bool isDataFolderFile(const std::filesystem::path& dataDir, const std::filesystem::path& file);

// Ends the recording and says what became of it, for the summary's "Recording: " line: the file
// (and whether its cap stopped it), or, when a write failed, the file said to be incomplete (asked
// for by name: the run then fails) or "none" (a kept run: the damaged file is removed).
std::string finishRecording(RunRecorder& recorder, const AppOptions& options, World& world, const std::string& outcome);

// The game's digest and outcome, or the platform's own when the game gives none.
StateDigest digestOf(const AppSetup& setup, World& world);
std::string outcomeOf(const AppSetup& setup, World& world);

}  // namespace iron
