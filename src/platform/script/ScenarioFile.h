#pragma once
// Reading a scenario file: it must exist and be text (UTF-8 without NUL bytes).

#include <filesystem>
#include <optional>
#include <string>

namespace iron {

// The file's text; nullopt and `error` when it is missing, unreadable or not a text file.
std::optional<std::string> readScenarioFile(const std::filesystem::path& file, std::string& error);

// True when `bytes` is UTF-8 without NUL bytes.
bool isText(std::string_view bytes);

}  // namespace iron
