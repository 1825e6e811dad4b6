#pragma once
// Reading a scenario file: it must exist, be text (UTF-8 without NUL bytes) and hold a command.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Checked.h"

namespace iron {

// The file's text, or why not: it is missing, unreadable, not a text file or empty.
Checked<std::string> readScenarioFile(const std::filesystem::path& file);

// True when some line of `text` is more than blanks and a comment.
bool hasCommands(std::string_view text);

// True when `bytes` is UTF-8 without NUL bytes.
bool isText(std::string_view bytes);

}  // namespace iron
