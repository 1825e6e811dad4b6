#pragma once
// Where the world's log goes besides memory: the console and a file in the data folder.

#include <filesystem>
#include <iosfwd>
#include <string>

namespace iron {

class Log;

// Echoes every line to `stream` (error lines with an "error: " prefix).
void logToStream(Log& log, std::ostream& stream);
// Appends every line to `file`; false (and `error`) when it cannot be opened.
bool logToFile(Log& log, const std::filesystem::path& file, std::string& error);

}  // namespace iron
