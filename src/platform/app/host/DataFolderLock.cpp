#include "platform/app/host/DataFolderLock.h"

#include <fcntl.h>
#include <sys/stat.h>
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

// The refusal for a lock file that is there but cannot be used as one.
Failure unusable(const std::filesystem::path& file, const std::string& why) {
    return fail("the data folder's lock file " + file.string() + " cannot be used (" + why +
                "); remove it if no copy of the game is running, or give this copy its own --data-dir");
}

}  // namespace

Checked<DataFolderLock> DataFolderLock::afterOpenFailure(const std::filesystem::path& dir, int error) {
    const std::filesystem::path file = dir / kLockName;
    // A read-only file system, or a folder that refuses a new file: no copy can save here.
    if (error == EROFS) return DataFolderLock(-1);
    struct stat st {};
    const bool present = ::lstat(file.c_str(), &st) == 0;
    // No lock file, and none may be made (ENOENT: a file system such as /proc that makes none).
    if ((error == EACCES || error == EPERM || error == ENOENT) && !present) return DataFolderLock(-1);
    if (error == EACCES || error == EPERM)
        return unusable(file, std::string(std::strerror(error)) + ": it belongs to another user, as a run under sudo leaves it");
    if (error == ELOOP) return unusable(file, "it is a symbolic link");
    if (error == EISDIR) return unusable(file, "it is a folder");
    return unusable(file, std::strerror(error));
}

Checked<DataFolderLock> DataFolderLock::take(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / kLockName;
    // O_NONBLOCK: whatever stands in the lock file's place must not hold the start-up.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return afterOpenFailure(dir, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return unusable(file, "it is not a plain file");
    }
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
            // A file system without locks would let a second copy in unseen.
            const int error = errno;
            ::close(fd);
            return fail("the data folder " + dir.string() + " cannot be locked (" + std::strerror(error) +
                        "); give the game a folder on a local disk with --data-dir");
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
