#include "platform/app/AppMain.h"

#include <ostream>

#include "platform/app/host/ShutdownSignals.h"
#include "platform/app/run/CommandLine.h"
#include "platform/app/run/RunPipeline.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/BrowserRun.h"
#endif

namespace iron {

int runApp(int argc, const char* const* argv, const AppSetup& setup, std::ostream& out, std::ostream& err) {
    CommandLine line = parseCommandLine(argc, argv, setup.defaultAssetDir, out, err);
    if (!line.options) return line.exitStatus;
#if defined(__EMSCRIPTEN__)
    // A page has no signals and no scenarios to run: the browser's own frame loop plays.
    try {
        return runInBrowser(*line.options, setup, out, err);
    } catch (const std::exception& e) {
        err << "ironshift: " << e.what() << '\n';
        return 2;
    }
#endif
    // SIGINT and SIGTERM end the run between frames, with the settings closed cleanly.
    ShutdownSignals signals;
    try {
        return runPipeline(*line.options, setup, out, err);
    } catch (const std::exception& e) {
        err << "ironshift: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace iron
