#pragma once
// The settings store: integers by key, kept in SQLite (settings.db in the data folder).
// get yields 0 for an absent key; a set is visible at once and durable when it returns.
// A file that cannot be read is moved aside (never deleted) and the store starts empty; a folder
// that cannot be written keeps the values for the run and says so once.
//
// Each set is its own SQLite transaction (WAL, synchronous=FULL, bound parameters), one fsync per
// set. A bad file becomes settings.db.corrupt-<n> (with its -wal and -shm), the first n not taken.
// Both of those events are one line on the error log; nothing here throws. The log given to open
// or inMemory must outlive the store. Calls are serialised by a mutex; the store is meant for the
// main thread.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace iron {

class Log;

class SettingsStore {
public:
    // Opens (or creates) settings.db in `dataDir`; problems are logged on `log`, never thrown.
    static std::shared_ptr<SettingsStore> open(const std::filesystem::path& dataDir, Log& log);
    // A store that keeps its values in memory only (tests, and the fallback for unwritable folders).
    static std::shared_ptr<SettingsStore> inMemory(Log& log);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The value of `key`, or 0 when it was never set.
    int getInt(std::string_view key);
    // Sets `key`; durable on disk when this returns (unless the store fell back to memory).
    void setInt(std::string_view key, int value);
    // True when `key` has a value.
    bool hasKey(std::string_view key);
    // True when values reach the disk (false after falling back to memory).
    bool persistent() const;
    // The database file ("" for a memory store).
    std::filesystem::path file() const;

    struct Impl;

private:
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The user's data folder: $XDG_DATA_HOME/ironshift, else ~/.local/share/ironshift.
std::filesystem::path defaultDataDir();

}  // namespace iron
