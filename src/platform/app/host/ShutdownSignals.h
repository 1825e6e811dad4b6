#pragma once
// SIGINT, SIGTERM and SIGHUP ask a run to end cleanly. The handler only records the signal (all that a
// handler may safely do); the frame loop asks received() each frame and ends the run through
// Runtime::shutdown(), which closes the settings store with every write kept. A second signal of
// the same kind while the first is being handled ends the program at once, as usual.

namespace iron {

class ShutdownSignals {
public:
    // Installs the handlers; the destructor puts back the ones that were there before.
    ShutdownSignals();
    ~ShutdownSignals();
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

    // The signal that asked the run to end (SIGINT, SIGTERM or SIGHUP), or 0.
    static int received();
    // "SIGINT", "SIGTERM", "SIGHUP" or "a signal", for messages.
    static const char* name(int signal);
};

}  // namespace iron
