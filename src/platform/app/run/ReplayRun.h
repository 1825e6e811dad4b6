#pragma once
// --replay FILE [--check]: plays a recorded run back through the input state, in a window,
// offscreen or headless, from the recording's seed, scene and settings (in a fresh data folder
// unless --data-dir names one), and says how it ended. With --check every digest is compared and
// the first difference ends the replay. Exit status: 0 done, 1 a difference, 2 the file is not a
// sound recording (one line says why) or records a scene this game does not have.

#include <iosfwd>

#include "platform/app/AppMain.h"

namespace iron {

int runReplay(const AppOptions& options, const AppSetup& setup, std::ostream& out, std::ostream& err);

}  // namespace iron
