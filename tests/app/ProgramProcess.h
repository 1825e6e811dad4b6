#pragma once
// Runs the ironshift program as a child process, with its output in pipes, for tests that must
// see a real process: signals, exit statuses, what it prints.

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace apptest {

class ProgramProcess {
public:
    // Starts build/<preset>/ironshift with `args`.
    explicit ProgramProcess(const std::vector<std::string>& args);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Reads stderr until a line holding `text` has been written; false when the program ends (or
    // `timeoutMs` passes) first.
    bool waitForError(const std::string& text, int timeoutMs = 60000);
    void signal(int sig);
    // Waits for the end; the exit status, or 128 + the signal that killed it.
    int wait();

    pid_t pid() const { return pid_; }
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    std::string out_, err_;
};

}  // namespace apptest
