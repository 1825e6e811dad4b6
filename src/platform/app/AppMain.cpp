#include "platform/app/AppMain.h"

#include <ostream>

#include "platform/app/CommandLine.h"
#include "platform/app/DataFolder.h"
#include "platform/app/ScenarioRun.h"
#include "platform/app/ShutdownSignals.h"
#include "platform/storage/SettingsStore.h"

namespace iron {

namespace {

// Until the window and renderer exist, every run is headless; say so rather than pretend.
void noteRenderingMissing(RunMode mode, std::ostream& out) {
    if (mode == RunMode::Windowed) out << "The windowed runtime is not built yet; this run was headless.\n";
    if (mode == RunMode::Offscreen) out << "Offscreen rendering is not available yet; this run was headless.\n";
}

int runPlain(const AppOptions& options, const AppSetup& setup, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<DataFolder> folder = DataFolder::use(options.dataDir.value_or(defaultDataDir()), error);
    if (!folder) {
        err << "ironshift: " << error << '\n';
        return 2;
    }
    WorldBuilder built(worldConfigFor(options, folder->path(), setup.registerGame));

    const std::string scene = options.scene.value_or("0");
    if (!built.loadScene(scene)) {
        err << "ironshift: the scene " << scene << " did not load (the reason is "
            << (built.logFile().empty() ? std::string("on the error lines above") : "in " + built.logFile().string())
            << ")\n";
        return 1;
    }
    if (options.demo && setup.startDemo) setup.startDemo(built.world());
    const int frames = built.runFrames(options.frames);
    built.shutdown();
    const int signal = ShutdownSignals::received();
    out << "Ran " << frames << " frames of \"" << built.world().activeSceneName() << "\"."
        << (signal != 0                       ? std::string(" Stopped by ") + ShutdownSignals::name(signal) + "."
            : built.world().quitRequested() ? std::string(" The game quit.")
                                              : std::string())
        << '\n';
    out << "Data folder: " << folder->path().string() << '\n';
    // Only a log that was written is worth pointing at.
    out << "Log: "
        << (built.logFile().empty() ? std::string("none (the data folder cannot be written)") : built.logFile().string())
        << '\n';
    noteRenderingMissing(options.mode, out);
    // Stopped by a signal: the shell's convention, 128 + the signal's number.
    return signal != 0 ? 128 + signal : 0;
}

}  // namespace

int runApp(int argc, const char* const* argv, const AppSetup& setup, std::ostream& out, std::ostream& err) {
    CommandLine line = parseCommandLine(argc, argv, setup.defaultAssetDir, out, err);
    if (!line.options) return line.exitStatus;
    // SIGINT and SIGTERM end the run between frames, with the settings closed cleanly.
    ShutdownSignals signals;
    try {
        if (line.options->script) return runScenario(*line.options, setup.registerGame, out, err);
        return runPlain(*line.options, setup, out, err);
    } catch (const std::exception& e) {
        err << "ironshift: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace iron
