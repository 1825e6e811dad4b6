#pragma once
// A run the player plays, in a window, offscreen or headless: the start scene (--scene, else
// build index 0) and the demo pilot when asked, the run recorded (into the file --record names,
// else into the data folder's recordings/), then the frames, and a summary of how it ended.

#include <iosfwd>

#include "platform/app/AppMain.h"
#include "platform/app/run/AppOptions.h"

namespace iron {

class RunSession;

int playFromPlayer(RunSession& session, const AppOptions& options, const AppSetup& setup, std::ostream& out, std::ostream& err);

}  // namespace iron
