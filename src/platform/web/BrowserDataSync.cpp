#include "platform/web/BrowserDataSync.h"

#include <emscripten.h>

#include <utility>

// The page's own function (web/ironshift-page.js) queues a copy of the mounted folders to
// IndexedDB; without it (a page that mounted nothing) there is nothing to copy.
EM_JS(void, ironshift_request_sync, (), {
    if (typeof Module.ironshiftSync === 'function') Module.ironshiftSync();
});

namespace iron {

BrowserDataSync::BrowserDataSync(std::filesystem::path folder, std::uint64_t settingsWrites)
    : changes_(std::move(folder), settingsWrites) {}

bool BrowserDataSync::afterFrame(std::uint64_t settingsWrites) {
    if (!changes_.changed(settingsWrites)) return false;
    ironshift_request_sync();
    return true;
}

void BrowserDataSync::syncNow(std::uint64_t settingsWrites) {
    changes_.reset(settingsWrites);
    ironshift_request_sync();
}

}  // namespace iron
