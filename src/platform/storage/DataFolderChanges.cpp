/*
 * Boils the folder down to one string of file names, sizes and times, and compares it, together
 * with the settings store's write count, to those of the last look. A difference in either counts
 * as a change and becomes the new baseline.
 */
#include "platform/storage/DataFolderChanges.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

namespace iron {

DataFolderChanges::DataFolderChanges(std::filesystem::path folder, std::uint64_t settingsWrites) : folder_(std::move(folder)) {
    reset(settingsWrites);
}

std::string DataFolderChanges::signature() const {
    std::vector<std::string> entries;
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be listed yields an empty signature.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (path.filename() == "ironshift.log" || !it->is_regular_file(ec)) continue;
        const auto size = std::filesystem::file_size(path, ec);
        const auto time = static_cast<long long>(std::filesystem::last_write_time(path, ec).time_since_epoch().count());
        // A 120-byte file events.txt gives "events.txt:120:" followed by its time count.
        entries.push_back(path.filename().string() + ':' + std::to_string(static_cast<unsigned long long>(size)) + ':' +
                          std::to_string(time));
    }
    // The listing's order is the file system's; the same files must give the same signature.
    std::sort(entries.begin(), entries.end());
    std::string out;
    for (const std::string& entry : entries) out += entry + ';';
    return out;
}

bool DataFolderChanges::changed(std::uint64_t settingsWrites) {
    std::string now = signature();
    // The write count catches a database rewritten at the same size within one tick of the file
    // time.
    if (now == files_ && settingsWrites == settingsWrites_) return false;
    files_ = std::move(now);
    settingsWrites_ = settingsWrites;
    return true;
}

void DataFolderChanges::reset(std::uint64_t settingsWrites) {
    files_ = signature();
    settingsWrites_ = settingsWrites;
}

}  // namespace iron
