/*
 * Builds an ordered list of folders from the executable's path and the caller's fallbacks, and
 * picks the first that holds a marker file. runningExecutable can supply that path; when it is
 * empty, only the fallbacks are tried.
 */
#include "platform/app/host/AssetLocator.h"

#include <system_error>

namespace iron {

namespace {
bool holdsAssets(const std::filesystem::path& dir) {
    // With an error code, a folder that cannot be examined counts as no match instead of throwing.
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_regular_file(dir / "scenes" / "build.json", ec);
}
}  // namespace

std::filesystem::path findAssetDir(const std::filesystem::path& executable, const std::vector<std::filesystem::path>& fallbacks) {
    std::vector<std::filesystem::path> candidates;
    if (!executable.empty()) {
        const std::filesystem::path bin = executable.parent_path();
        candidates.push_back(bin / "assets");
        // /opt/x/bin/game gives /opt/x/share/ironshift/assets; the ".." is resolved in the text
        // alone.
        candidates.push_back((bin / ".." / "share" / "ironshift" / "assets").lexically_normal());
    }
    candidates.insert(candidates.end(), fallbacks.begin(), fallbacks.end());
    for (const auto& dir : candidates) {
        if (holdsAssets(dir)) return dir;
    }
    return fallbacks.empty() ? (candidates.empty() ? std::filesystem::path() : candidates.front()) : fallbacks.front();
}

std::filesystem::path runningExecutable(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    if (argv0 == nullptr || *argv0 == '\0') return {};
    return std::filesystem::absolute(argv0, ec);
}

}  // namespace iron
