#pragma once
// Internal to the scene loader: reading files of the asset folder and parsing them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace iron::scenefile {

// The whole content of a file, or nullopt when it cannot be read (missing, a folder, no access).
std::optional<std::string> readTextFile(const std::filesystem::path& path);

// Parses JSON with // and /* */ comments; malformed text is a fault with its line and column.
nlohmann::json parseJson(std::string_view text, const std::string& file);

// True for a scene or template name that stays inside its folder once ".json" is added: not
// empty, and without "/", "\", ".." or NUL. Spaces and other characters are fine ("The City 1").
bool isSafeName(std::string_view name);

}  // namespace iron::scenefile
