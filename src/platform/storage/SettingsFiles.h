#pragma once
// File-system steps of the settings store that are not SQLite's: moving a bad file aside with its
// -wal and -shm, making a new name durable, and the URI that opens a file without writing to it.

#include <filesystem>
#include <optional>
#include <string>

namespace iron::settingsfiles {

// The message for an errno value.
std::string errnoText(int err);

// fsync on a folder, so a newly created or renamed file's name is durable too.
void syncFolder(const std::filesystem::path& dir);

// Moves `file` (and its -wal and -shm) to <file>.corrupt-<n>, the first n not yet taken by any of
// the three. Returns the new path, or nullopt with `error` set.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error);

// A file: URI for `file` with `query` ("mode=ro"), for sqlite3_open_v2 with SQLITE_OPEN_URI.
std::string fileUri(const std::filesystem::path& file, const std::string& query);

}  // namespace iron::settingsfiles
