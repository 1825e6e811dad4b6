#pragma once
// The one way every desktop run goes, whatever its mode:
//   1. its input is read (RunInput: the player, a recording, a scenario), which may set what
//      the run starts from (a recording's seed, ads, window and settings);
//   2. its data folder is opened and locked (RunData);
//   3. its world is built, once, by the one builder (RunSession);
//   4. the input drives the world, and the frames go where the mode sends them (playFrames: a
//      window, offscreen pictures or nowhere; a scenario's own screenshots offscreen);
//   5. the world's run ends (RunSession::end) and the run says how it went.
// A browser page goes through 1 to 3 the same way, then hands the session to its frame loop.

#include <iosfwd>

#include "platform/app/AppMain.h"
#include "platform/app/run/AppOptions.h"

namespace iron {

// Runs what `asked` plans; the exit status as runApp gives it.
int runPipeline(const AppOptions& asked, const AppSetup& setup, std::ostream& out, std::ostream& err);

}  // namespace iron
