#pragma once
// `ironshift --script FILE`: runs one scenario in a session of its own (a fresh temporary data
// folder unless --data-dir names one: RunData), prints a line for each failure and "N passed,
// N failed", and gives the exit status (0 all held, 1 some failed, 2 the scenario could not be
// run). Its commands are the run's input; its screenshots are drawn offscreen, or refused in a
// headless run.

#include <iosfwd>
#include <string>

#include "platform/app/AppMain.h"
#include "platform/app/run/AppOptions.h"

namespace iron {

class RunSession;

// Runs the scenario `text` (read from --script) in the session's world.
int runScript(RunSession& session, const AppOptions& options, const AppSetup& setup, const std::string& text, std::ostream& out,
              std::ostream& err);

}  // namespace iron
