#pragma once
// Where the world's log goes besides memory: the console and a file in the data folder.
//
// The file (ironshift.log) holds this run; the runs before it are ironshift.log.1 (the latest)
// to ironshift.log.<keep>, and older ones are removed as a run starts. A run that writes more
// than the size bound rolls over the same way in the middle, so the files together never hold
// more than (keep + 1) times the bound. A full disk does not silence the file: the error log
// says so once, the lines wait in memory (up to a bound) and are written once the disk has room.

#include <cstdint>
#include <filesystem>
#include <iosfwd>

#include "platform/core/Checked.h"

namespace iron {

class Log;

// Echoes every line to `stream` (error lines with an "error: " prefix).
void logToStream(Log& log, std::ostream& stream);

struct LogFileOptions {
    int keepRuns = 3;                          // earlier files kept: ironshift.log.1 to .3
    std::uint64_t maxBytes = 4u * 1024 * 1024;  // one file rolls over past this
};

// Writes every line to `file`, after moving the earlier files along; fails when it cannot be
// opened.
Checked<void> logToFile(Log& log, const std::filesystem::path& file, LogFileOptions options = {});

}  // namespace iron
