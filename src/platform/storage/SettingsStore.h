#pragma once
// The settings store: integers by key, kept in SQLite (settings.db in the data folder).
// get yields 0 for an absent key; a set is visible at once and durable when it returns, unless
// the disk refused it: then the value is kept in memory, the player is told once, and the store
// tries again with the next set (and at close), so nothing set in a run is given up on.
//
// Each set is its own SQLite transaction (WAL, synchronous=FULL, bound parameters), one fsync per
// set. A file that is not a settings database becomes settings.db.corrupt-<n> (with its -wal and
// -shm, the first n not taken) and the store starts empty; a sound file holding a row that is not
// an int keeps its other rows (the original is still set aside). A folder that cannot be written
// still has its saved settings read. Problems are lines on the error log; nothing here throws.
// The log given to open or inMemory must outlive the store. Calls are serialised by a mutex; the
// store is meant for the main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <string_view>

namespace iron {

class Log;

struct SettingsStoreOptions {
    // How long one attempt at a write waits while another copy of the game holds the file (a
    // write is tried twice before it is kept in memory).
    int busyTimeoutMs = 1000;
    // The SQLite VFS to use by name ("" for the default); tests give one that injects faults.
    std::string vfs;
    // Says something on screen (once for each run of writes that could not be kept).
    std::function<void(const std::string& text)> tellPlayer;
    // SQLite instructions one open, set or close may run before it is interrupted: the game's
    // own statements take a few thousand; a file that needs far more is not the game's.
    std::uint64_t instructionBudget = 100'000'000;
};

class SettingsStore {
public:
    // Opens (or creates) settings.db in `dataDir`; problems are logged on `log`, never thrown.
    static std::shared_ptr<SettingsStore> open(const std::filesystem::path& dataDir, Log& log, SettingsStoreOptions options = {});
    // A store that keeps its values in memory only (tests).
    static std::shared_ptr<SettingsStore> inMemory(Log& log);

    // Closes cleanly (close()).
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The value of `key`, or 0 when it was never set.
    int getInt(std::string_view key);
    // Sets `key`; durable on disk when this returns, unless the disk refused it (unsaved() > 0).
    void setInt(std::string_view key, int value);
    // True when `key` has a value.
    bool hasKey(std::string_view key);
    // Every key with its value, in key order (a run's recording starts from these).
    std::vector<std::pair<std::string, int>> all();

    // Writes what earlier sets could not, then closes the file (checkpointing its log). The one
    // call a clean shutdown makes; a later set opens the file again.
    void close();
    // Keys whose latest value is only in memory (the disk refused it so far).
    std::size_t unsaved() const;
    // True when the file is open and every value set is on disk.
    bool persistent() const;
    // How many times the store changed its file so far (commits, and closes, which checkpoint):
    // a change is seen by this count whatever the file's size and time say.
    std::uint64_t writes() const;
    // The database file while it is open ("" otherwise, and for a memory store).
    std::filesystem::path file() const;

    struct Impl;

private:
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The user's data folder: $XDG_DATA_HOME/ironshift, else ~/.local/share/ironshift.
std::filesystem::path defaultDataDir();

}  // namespace iron
