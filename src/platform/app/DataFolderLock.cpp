#include "platform/app/DataFolderLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace iron {

namespace {

constexpr const char* kLockName = "ironshift.lock";

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

}  // namespace

Checked<DataFolderLock> DataFolderLock::take(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / kLockName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return DataFolderLock(-1);
    // The holder may end between a refused lock and the question who holds it: ask again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct flock lock = wholeFile(F_WRLCK);
        if (::fcntl(fd, F_SETLK, &lock) == 0) {
            // The holder's number, for whoever is refused next (the kernel tells them too; the
            // file is for a person looking at the folder).
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
            return DataFolderLock(fd);
        }
        if (errno != EACCES && errno != EAGAIN) {
            // A file system without locks: go on without one rather than refuse to play.
            ::close(fd);
            return DataFolderLock(-1);
        }
        struct flock holder = wholeFile(F_WRLCK);
        if (::fcntl(fd, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK) {
            ::close(fd);
            return fail("the data folder " + dir.string() + " is in use by another copy of the game (process " +
                        std::to_string(holder.l_pid) + "); close that copy first, or give this one its own --data-dir");
        }
    }
    ::close(fd);
    return fail("the data folder " + dir.string() + " is in use by another copy of the game");
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DataFolderLock::~DataFolderLock() { release(); }

void DataFolderLock::release() noexcept {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the file lets go of the lock
    fd_ = -1;
}

}  // namespace iron
