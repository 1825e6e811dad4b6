#include "platform/web/BrowserDataSync.h"

#include <emscripten.h>

#include <system_error>

// The page's own function (web/ironshift-page.js) queues a copy of the mounted folders to
// IndexedDB; without it (a page that mounted nothing) there is nothing to copy.
EM_JS(void, ironshift_request_sync, (), {
    if (typeof Module.ironshiftSync === 'function') Module.ironshiftSync();
});

namespace iron {

BrowserDataSync::BrowserDataSync(std::filesystem::path folder) : folder_(std::move(folder)) { last_ = signature(); }

std::string BrowserDataSync::signature() const {
    std::string out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (path.filename() == "ironshift.log" || !it->is_regular_file(ec)) continue;
        const auto size = std::filesystem::file_size(path, ec);
        const auto time = static_cast<long long>(std::filesystem::last_write_time(path, ec).time_since_epoch().count());
        out += path.filename().string() + ':' + std::to_string(static_cast<unsigned long long>(size)) + ':' + std::to_string(time) + ';';
    }
    return out;
}

bool BrowserDataSync::afterFrame() {
    std::string now = signature();
    if (now == last_) return false;
    last_ = std::move(now);
    ironshift_request_sync();
    return true;
}

void BrowserDataSync::syncNow() {
    last_ = signature();
    ironshift_request_sync();
}

}  // namespace iron
