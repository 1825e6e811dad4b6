#pragma once
// Keeps the data folder's copy in the browser's IndexedDB (IDBFS) up to date. Files live in
// memory while the page runs; the page copies them to IndexedDB when asked (an asynchronous
// FS.syncfs, one at a time, a request during one runs after it). This asks after each frame in
// which the settings or analytics files changed (a group of writes; DataFolderChanges decides),
// when the page is hidden, and when it is closed (the page does those two itself). The log alone
// does not start a copy: it rides along with the next one.

#include <cstdint>
#include <filesystem>

#include "platform/storage/DataFolderChanges.h"

namespace iron {

class BrowserDataSync {
public:
    // Watches `folder`, whose settings store has written `settingsWrites` times so far.
    BrowserDataSync(std::filesystem::path folder, std::uint64_t settingsWrites);

    // After a frame: asks the page for a copy when the folder changed since the last look (the
    // settings store's count of writes, SettingsStore::writes, is part of it). True when it asked.
    bool afterFrame(std::uint64_t settingsWrites);
    // Asks for a copy now (the run ends).
    void syncNow(std::uint64_t settingsWrites);

private:
    DataFolderChanges changes_;
};

}  // namespace iron
