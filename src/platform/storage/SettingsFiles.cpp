/*
 * File-system steps around a database and the -wal and -shm files that SQLite finds by name beside
 * it. Moving aside and copying therefore both keep the three names matched. Failures come back as
 * values, or are ignored where the step is only best effort.
 */
#include "platform/storage/SettingsFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace iron::settingsfiles {

namespace {

// Renames `from` to `to` unless `to` exists. Returns 0 or an errno value (EEXIST when taken).
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step, so an existing target is never overwritten.
    // EINVAL and ENOSYS mean the flag or call is not supported, and only those go on to the
    // fallback.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // A file system without RENAME_NOREPLACE: check, then rename (a race only with ourselves).
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return EEXIST;
    if (std::rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno;
}

bool present(const std::filesystem::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

std::filesystem::path withSuffix(std::filesystem::path p, const char* suffix) {
    // += joins without a separator, giving settings.db-wal; the / operator would make a path
    // inside a folder.
    p += suffix;
    return p;
}

}  // namespace

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

void syncFolder(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

Checked<std::filesystem::path> moveAside(const std::filesystem::path& file) {
    for (int n = 1; n < 100000; ++n) {
        const std::filesystem::path target = withSuffix(file, (".corrupt-" + std::to_string(n)).c_str());
        // A number is skipped if even a leftover side file holds it, so the three moved files can
        // share one number.
        if (present(withSuffix(target, "-wal")) || present(withSuffix(target, "-shm"))) continue;
        // The main file goes first: if it cannot be moved, the function returns with its side
        // files still beside it.
        int err = renameNoReplace(file, target);
        if (err == EEXIST) continue;
        if (err != 0) return fail(errnoText(err));
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::filesystem::path from = withSuffix(file, suffix), to = withSuffix(target, suffix);
            if (present(from) && renameNoReplace(from, to) != 0) {
                // Never leave an old log beside the new database, where SQLite would read it.
                (void)renameNoReplace(from, withSuffix(to, ".stray"));
            }
        }
        syncFolder(file.parent_path());
        return target;
    }
    return fail("no free name");
}

std::optional<PrivateCopy> PrivateCopy::of(const std::filesystem::path& file) {
    const std::filesystem::path wal = withSuffix(file, "-wal");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(wal, ec) || std::filesystem::file_size(wal, ec) == 0) return std::nullopt;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return std::nullopt;
    std::string pattern = (base / "ironshift-read-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name afterwards, and
    // the folder is open to its owner only.
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    // Built before the copying starts, so that a failed copy removes the folder through the
    // destructor.
    PrivateCopy copy(pattern, std::filesystem::path(pattern) / file.filename());
    const auto options = std::filesystem::copy_options::overwrite_existing;
    if (!std::filesystem::copy_file(file, copy.file_, options, ec) ||
        !std::filesystem::copy_file(wal, withSuffix(copy.file_, "-wal"), options, ec)) {
        return std::nullopt;
    }
    return copy;
}

PrivateCopy::~PrivateCopy() {
    // A moved-from copy has an empty folder_, so only the last holder deletes the folder.
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::string fileUri(const std::filesystem::path& file, const std::string& query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    // Read as unsigned char so that bytes above 127 give a valid index into hex; a signed value
    // could be negative.
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            // A space (0x20) becomes %20 and a question mark %3F; left plain, the question mark
            // would start the query early.
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xF];
        }
    }
    return uri + "?" + query;
}

}  // namespace iron::settingsfiles
