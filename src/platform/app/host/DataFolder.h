#pragma once
// The folder a run keeps its data in (settings.db, analytics.jsonl, ironshift.log): one the user
// named, or a fresh temporary one that is removed when the run ends. Only a folder this class
// created itself is ever removed.

#include <filesystem>

#include "platform/core/Checked.h"

namespace iron {

class DataFolder {
public:
    // Uses `dir`, creating it (and its parents) when missing; fails when it exists as something
    // other than a folder or cannot be created.
    static Checked<DataFolder> use(const std::filesystem::path& dir);
    // Creates a new, private folder under the system's temporary folder (never one that existed).
    static Checked<DataFolder> temporary();

    DataFolder(DataFolder&& other) noexcept;
    DataFolder& operator=(DataFolder&& other) noexcept;
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    // Removes the folder with everything in it, if it is a temporary one.
    ~DataFolder();

    const std::filesystem::path& path() const { return path_; }
    bool isTemporary() const { return temporary_; }

private:
    DataFolder(std::filesystem::path path, bool temporary) : path_(std::move(path)), temporary_(temporary) {}
    void removeIfTemporary() noexcept;

    std::filesystem::path path_;
    bool temporary_ = false;
};

}  // namespace iron
