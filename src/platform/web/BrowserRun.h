#pragma once
// The program in a browser page: the same world, renderer, input and settings as a windowed run,
// driven one step per browser frame (BrowserFrameLoop) instead of a loop that owns the thread.
// The page has mounted the data folder (IDBFS) and read it back before it starts the program.

#include <iosfwd>

#include "platform/app/AppMain.h"
#include "platform/app/run/AppOptions.h"

namespace iron {

// Builds the run and hands it to the browser's frame loop, then returns at once (the page keeps
// the program alive); 0 when the game started, as runApp otherwise.
int runInBrowser(const AppOptions& options, const AppSetup& setup, std::ostream& out, std::ostream& err);

}  // namespace iron
