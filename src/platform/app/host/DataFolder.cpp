/*
 * Hands out a data folder as an object that carries its path and a flag saying whether to delete
 * it. Only temporary() sets the flag; use() leaves it off even for a folder it has just created.
 * Moving passes the flag on, so a single object stays responsible for the removal.
 */
#include "platform/app/host/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace iron {

Checked<DataFolder> DataFolder::use(const std::filesystem::path& dir) {
    std::error_code ec;
    // status follows symbolic links, so a link to a folder is accepted as a folder.
    const std::filesystem::file_status status = std::filesystem::status(dir, ec);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_directory(status)) {
            return fail("the data folder " + dir.string() + " exists but is not a folder");
        }
        return DataFolder(dir, false);
    }
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        return fail("cannot create the data folder " + dir.string() + ": " + ec.message());
    }
    return DataFolder(dir, false);
}

Checked<DataFolder> DataFolder::temporary() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        return fail("no temporary folder for the run's data: " + ec.message());
    }
    // mkdtemp picks an unguessable name and creates it with mode 0700 in one step, so the folder
    // cannot be one that someone else prepared (or a link to one).
    std::string pattern = (base / "ironshift-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer, which
    // then holds the real name.
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        return fail("cannot create a temporary data folder in " + base.string() + ": " + std::strerror(errno));
    }
    return DataFolder(std::filesystem::path(buffer.data()), true);
}

DataFolder::DataFolder(DataFolder&& other) noexcept : path_(std::move(other.path_)), temporary_(other.temporary_) {
    // Without this the moved-from object's destructor could delete the folder now in use here.
    other.temporary_ = false;
    other.path_.clear();
}

DataFolder& DataFolder::operator=(DataFolder&& other) noexcept {
    if (this != &other) {
        // Must come before path_ is overwritten, as the old folder's name is kept nowhere else
        // here.
        removeIfTemporary();
        path_ = std::move(other.path_);
        temporary_ = other.temporary_;
        other.temporary_ = false;
        other.path_.clear();
    }
    return *this;
}

DataFolder::~DataFolder() { removeIfTemporary(); }

void DataFolder::removeIfTemporary() noexcept {
    if (!temporary_ || path_.empty()) return;
    // A failed removal is ignored, since an exception leaving this noexcept function would end the
    // program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    temporary_ = false;
}

}  // namespace iron
