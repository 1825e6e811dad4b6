#include "platform/app/host/ShutdownSignals.h"

#include <signal.h>

#include <csignal>

namespace iron {

namespace {

// The one place a signal handler may write to; read by the frame loop.
volatile std::sig_atomic_t receivedSignal = 0;

struct sigaction previousInt, previousTerm, previousHup;

extern "C" void onShutdownSignal(int signal) {
    receivedSignal = signal;
    // A second Ctrl+C while the run is closing (or stuck) ends the program the usual way.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
}

}  // namespace

ShutdownSignals::ShutdownSignals() {
    receivedSignal = 0;
    struct sigaction action {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
    // The terminal that started the game closing is a request to end, like SIGTERM.
    sigaction(SIGHUP, &action, &previousHup);
}

ShutdownSignals::~ShutdownSignals() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGHUP, &previousHup, nullptr);
    receivedSignal = 0;
}

int ShutdownSignals::received() { return receivedSignal; }

const char* ShutdownSignals::name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace iron
