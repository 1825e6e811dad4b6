#pragma once
// A file that lines are appended to (the log, analytics events) and that lives through a disk
// that is full for a while: a line the disk refuses waits in memory (up to a bound; beyond it the
// oldest waiting lines are let go and counted), and the waiting lines go out first with the next
// line once the disk takes them again. A line is never written in part: a write the disk cuts
// short is taken back. The file is opened again after a failure, so a file moved away meanwhile
// is made afresh. Each outage is said once through onFailed, and its end through onRecovered.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Checked.h"

namespace iron {

class AppendFile {
public:
    // Lines that may wait for the disk; past this the oldest are let go.
    static constexpr std::size_t kDefaultMaxWaiting = 2000;

    explicit AppendFile(std::filesystem::path file, std::size_t maxWaiting = kDefaultMaxWaiting);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Appends `line` and a line break; true when it and every line waiting before it are in the
    // file.
    bool append(std::string_view line);
    // Closes the file; the next line opens it again (after it was renamed, say).
    void close();

    // Called once when the disk first refuses a line, with why (callbacks may append again).
    std::function<void(const std::string& why)> onFailed;
    // Called once when the waiting lines are all written again, with how many were let go.
    std::function<void(std::size_t lost)> onRecovered;

    const std::filesystem::path& path() const { return file_; }
    // Bytes in the file as this writer knows it (what it found there plus what it wrote).
    std::uint64_t size() const { return size_; }
    // Lines waiting for the disk.
    std::size_t waiting() const { return waiting_.size(); }
    // Lines let go because too many were waiting, over the life of the file.
    std::size_t lost() const { return lostTotal_; }

private:
    Checked<void> ensureOpen();
    Checked<void> writeLine(const std::string& line);

    std::filesystem::path file_;
    std::size_t maxWaiting_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::deque<std::string> waiting_;
    bool failing_ = false;
    std::size_t lostInOutage_ = 0;
    std::size_t lostTotal_ = 0;
};

}  // namespace iron
