/*
 * Appends lines through a queue, so that a line the disk refuses keeps its place and goes out
 * before newer ones. Each append queues its line and writes from the front until the queue is
 * empty or a write fails; a failure closes the descriptor, and the next attempt opens the path
 * again.
 */
#include "platform/storage/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/storage/SettingsFiles.h"

namespace iron {

// A bound of 0 becomes 1, so the newest refused line is always kept.
AppendFile::AppendFile(std::filesystem::path file, std::size_t maxWaiting)
    : file_(std::move(file)), maxWaiting_(maxWaiting == 0 ? 1 : maxWaiting) {}

AppendFile::~AppendFile() { close(); }

void AppendFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

Checked<void> AppendFile::ensureOpen() {
    if (fd_ >= 0) return {};
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) return fail(settingsfiles::errnoText(errno));
    struct stat st {};
    size_ = ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    return {};
}

Checked<void> AppendFile::writeLine(const std::string& line) {
    if (Checked<void> open = ensureOpen(); !open) return open;
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // The error text is taken before ftruncate and close can overwrite errno. A write that
        // returns 0 sets no errno, so it is reported as a full disk.
        const std::string why = settingsfiles::errnoText(n < 0 ? errno : ENOSPC);
        // Half a line would read as a broken line once the rest follows; take it back.
        if (done > 0) (void)!::ftruncate(fd_, static_cast<off_t>(size_));
        close();
        return fail(why);
    }
    // Advanced only after the whole line is out, so until then it marks where to cut: at size 100,
    // a line that stops after 8 bytes is cut back from 108 to 100.
    size_ += line.size();
    return {};
}

bool AppendFile::append(std::string_view text) {
    std::string line(text);
    line += '\n';
    waiting_.push_back(std::move(line));
    Checked<void> written;
    while (!waiting_.empty()) {
        written = writeLine(waiting_.front());
        if (!written) break;
        waiting_.pop_front();
    }
    if (waiting_.empty()) {
        if (failing_) {
            // The outage state is cleared before the callback, which may itself call append.
            failing_ = false;
            const std::size_t lost = lostInOutage_;
            lostInOutage_ = 0;
            if (onRecovered) onRecovered(lost);
        }
        return true;
    }
    while (waiting_.size() > maxWaiting_) {
        waiting_.pop_front();
        ++lostInOutage_;
        ++lostTotal_;
    }
    if (!failing_) {
        // Set before the callback, so an append made inside it does not report the same outage
        // again.
        failing_ = true;
        if (onFailed) onFailed(written.error());
    }
    return false;
}

}  // namespace iron
