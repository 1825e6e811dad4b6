#pragma once
// Keeps the data folder's copy in the browser's IndexedDB (IDBFS) up to date. Files live in
// memory while the page runs; the page copies them to IndexedDB when asked (an asynchronous
// FS.syncfs, one at a time, a request during one runs after it). This asks after each frame in
// which the settings or analytics files changed (a group of writes), when the page is hidden, and
// when it is closed (the page does those two itself). The log alone does not start a copy: it
// rides along with the next one.

#include <filesystem>
#include <string>
#include <vector>

namespace iron {

class BrowserDataSync {
public:
    explicit BrowserDataSync(std::filesystem::path folder);

    // After a frame: asks the page for a copy when a watched file changed since the last look.
    // True when it asked.
    bool afterFrame();
    // Asks for a copy now (the run ends).
    void syncNow();

private:
    std::string signature() const;

    std::filesystem::path folder_;
    std::string last_;
};

}  // namespace iron
