#pragma once
// A disk that can be filled: a small tmpfs mounted on a fresh folder, in a child process with a
// mount namespace of its own (so the mount ends with the child, whatever happens). The test's
// steps run in the child and hand back their findings as text; the parent checks that text.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // Fills what is left of the disk; true once a write is refused for want of space.
    bool fill() const {
        const int fd = ::open((root_ / ".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::vector<char> block(4096, 'f');
        bool full = false;
        for (int i = 0; i < 1 << 20 && !full; ++i) {
            if (::write(fd, block.data(), block.size()) < 0) full = errno == ENOSPC;
        }
        // The last few bytes a block write could not take.
        while (full && ::write(fd, block.data(), 1) == 1) {
        }
        ::close(fd);
        return full;
    }
    // Gives the space back.
    void free() const { std::filesystem::remove(root_ / ".filler"); }

private:
    std::filesystem::path root_;
};

// Runs `steps` in a child with a tmpfs of `bytes` on a new folder; their text, or nullopt when
// no disk of its own can be mounted here (no mount rights).
inline std::optional<std::string> withSmallDisk(std::size_t bytes, const std::function<std::string(const SmallDisk&)>& steps) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "ironshift-disk-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const std::string size = "size=" + std::to_string(bytes);
        const bool mounted = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             ::mount("tmpfs", pattern.c_str(), "tmpfs", 0, size.c_str()) == 0;
        // "=" as soon as the disk is there, so a child that dies in its steps reads as a
        // failure (its findings cut short), never as a disk that could not be had.
        if (!mounted || ::write(fds[1], "=", 1) != 1) ::_exit(1);
        const std::string result = steps(SmallDisk(pattern));
        const bool sent = ::write(fds[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::remove_all(pattern, ec);
    if (result.empty()) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += " (the steps ended with status " + std::to_string(status) + ")";
    return result.substr(1);
}

}  // namespace testsupport
