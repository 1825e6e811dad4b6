#pragma once
// One copy of the game per data folder. Two copies on one folder would each keep the progress
// they read at start-up and save it over what the other wrote since, so the first copy holds a
// lock on <folder>/ironshift.lock for as long as it runs and a second one is refused at the door,
// told which process holds the folder. The lock is the kernel's (fcntl): a copy that is killed
// lets go of it with its last breath, so a stale lock file never keeps anyone out.

#include <sys/types.h>

#include <filesystem>

#include "platform/core/Checked.h"

namespace iron {

class DataFolderLock {
public:
    // Takes the lock of `dir`; fails, naming the holder, when another process has it. A folder
    // that cannot be written yields a lock that holds nothing (nothing can be harmed there: no
    // copy can save into it). Any other reason the lock cannot be taken (the lock file is a
    // folder, a symlink, another user's file) is a failure naming the file and what to do.
    static Checked<DataFolderLock> take(const std::filesystem::path& dir);

    // What `take` makes of `error` (an errno) from opening `dir`'s lock file: a lock holding
    // nothing when the folder cannot be written, else the failure. Apart so that tests reach
    // the refusals that need another user.
    static Checked<DataFolderLock> afterOpenFailure(const std::filesystem::path& dir, int error);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    // Lets go of the folder.
    ~DataFolderLock();

    // True when this process holds the folder (false for a folder that cannot be written).
    bool held() const { return fd_ >= 0; }

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    void release() noexcept;

    int fd_ = -1;
};

}  // namespace iron
