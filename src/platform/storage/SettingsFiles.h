#pragma once
// File-system steps of the settings store that are not SQLite's: moving a bad file aside with its
// -wal and -shm, making a new name durable, and the URI that opens a file without writing to it.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Checked.h"

namespace iron::settingsfiles {

// The message for an errno value.
std::string errnoText(int err);

// fsync on a folder, so a newly created or renamed file's name is durable too.
void syncFolder(const std::filesystem::path& dir);

// Moves `file` (and its -wal and -shm) to <file>.corrupt-<n>, the first n not yet taken by any of
// the three. Returns the new path.
Checked<std::filesystem::path> moveAside(const std::filesystem::path& file);

// A copy of a database file and its -wal in a new private temporary folder, so that a file in a
// folder that cannot be written can still be opened with its log; removed with the object.
class PrivateCopy {
public:
    // nullopt when `file` has no -wal beside it (nothing a read-only open would miss) or the copy
    // cannot be made.
    static std::optional<PrivateCopy> of(const std::filesystem::path& file);
    PrivateCopy(PrivateCopy&& other) noexcept : folder_(std::move(other.folder_)), file_(std::move(other.file_)) {
        other.folder_.clear();
    }
    PrivateCopy& operator=(PrivateCopy&&) = delete;
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;
    ~PrivateCopy();

    const std::filesystem::path& file() const { return file_; }

private:
    PrivateCopy(std::filesystem::path folder, std::filesystem::path file) : folder_(std::move(folder)), file_(std::move(file)) {}
    std::filesystem::path folder_;
    std::filesystem::path file_;
};

// A file: URI for `file` with `query` ("mode=ro"), for sqlite3_open_v2 with SQLITE_OPEN_URI.
std::string fileUri(const std::filesystem::path& file, const std::string& query);

}  // namespace iron::settingsfiles
