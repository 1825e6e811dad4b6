#pragma once
// `ironshift --script FILE`: runs one scenario from a fresh temporary data folder (unless
// --data-dir names one), prints a line for each failure and "N passed, N failed", and gives the
// exit status (0 all held, 1 some failed, 2 the scenario could not be run).

#include <iosfwd>

#include "platform/app/run/AppOptions.h"
#include "platform/app/run/WorldBuilder.h"

namespace iron {

int runScenario(const AppOptions& options, const RegisterTypes& registerGame, std::ostream& out, std::ostream& err);

}  // namespace iron
