/*
 * Forks a child whose stdout and stderr go into two pipes, and gathers what it prints in out_ and
 * err_. waitForError takes from the stderr pipe alone and keeps what it takes, so wait appends the
 * remainder to the same string. wait drains both pipes, reaps the child and sets pid_ to -1, which
 * turns later calls of signal and wait into no-ops.
 */
#include "app/ProgramProcess.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace apptest {

ProgramProcess::ProgramProcess(const std::vector<std::string>& args) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return;
    std::vector<std::string> all{IRONSHIFT_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent's write ends are closed by now: with one still open, the reads below would never
    // meet end of file.
    outFd_ = out[0];
    errFd_ = err[0];
}

ProgramProcess::~ProgramProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        wait();
    }
    if (outFd_ >= 0) ::close(outFd_);
    if (errFd_ >= 0) ::close(errFd_);
}

bool ProgramProcess::waitForError(const std::string& text, int timeoutMs) {
    while (err_.find(text) == std::string::npos) {
        pollfd p{errFd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        ssize_t n = ::read(errFd_, buffer, sizeof buffer);
        if (n <= 0) return false;
        err_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

void ProgramProcess::signal(int sig) {
    if (pid_ > 0) ::kill(pid_, sig);
}

int ProgramProcess::wait() {
    if (pid_ <= 0) return -1;
    // Read both pipes to their end first, so a chatty program never blocks on a full pipe.
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    int open = 2;
    while (open > 0 && ::poll(fds, 2, 60000) > 0) {
        for (auto& f : fds) {
            if (f.fd < 0 || f.revents == 0) continue;
            char buffer[4096];
            ssize_t n = ::read(f.fd, buffer, sizeof buffer);
            if (n > 0) {
                (f.fd == outFd_ ? out_ : err_).append(buffer, static_cast<std::size_t>(n));
            } else {
                // poll passes over a negative fd, so a finished pipe no longer wakes the loop
                // while the other is read.
                f.fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // A child ended by SIGTERM (15) gives 143; an execv that failed gives 127 through the exit
    // status.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace apptest
