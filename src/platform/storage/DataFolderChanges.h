#pragma once
// Tells whether a data folder changed since the last look, for a copy of it kept elsewhere (the
// browser's IndexedDB). The files' names and sizes alone are exact for what only grows (the
// analytics lines); the settings database is rewritten in place, often at the same size, and file
// times can be coarse (whole seconds in the browser), so its changes are told by the settings
// store's own count of writes instead. The log is left out: it rides along with the next copy.

#include <cstdint>
#include <filesystem>
#include <string>

namespace iron {

class DataFolderChanges {
public:
    // Takes the folder as it is now, with the settings store's count of writes so far.
    DataFolderChanges(std::filesystem::path folder, std::uint64_t settingsWrites);

    // True when a watched file came, went, or changed its size or time, or the settings store
    // wrote, since the last look; the folder as it is now becomes the last look.
    bool changed(std::uint64_t settingsWrites);
    // Takes the folder as it is now without asking (a copy is made anyway).
    void reset(std::uint64_t settingsWrites);

private:
    std::string signature() const;

    std::filesystem::path folder_;
    std::string files_;
    std::uint64_t settingsWrites_ = 0;
};

}  // namespace iron
