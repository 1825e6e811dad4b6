#include "platform/app/AppMain.h"

#include <ostream>

#include "platform/app/CommandLine.h"
#include "platform/app/DataFolder.h"
#include "platform/app/DataFolderLock.h"
#include "platform/app/RenderedRun.h"
#include "platform/app/ReplayRun.h"
#include "platform/app/RunRecordingSetup.h"
#include "platform/app/RunTheater.h"
#include "platform/app/ScenarioRun.h"
#include "platform/app/Screenshots.h"
#include "platform/app/ShutdownSignals.h"
#include "platform/app/VideoWriter.h"
#include "platform/storage/SettingsStore.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/BrowserRun.h"
#endif

namespace iron {

namespace {

int runPlain(const AppOptions& options, const AppSetup& setup, std::ostream& out, std::ostream& err) {
    Checked<DataFolder> folder = DataFolder::use(options.dataDir.value_or(defaultDataDir()));
    if (!folder) {
        err << "ironshift: " << folder.error() << '\n';
        return 2;
    }
    // Held until the world below has closed its files.
    Checked<DataFolderLock> lock = DataFolderLock::take(folder->path());
    if (!lock) {
        err << "ironshift: " << lock.error() << '\n';
        return 1;
    }
    WorldConfig config = worldConfigFor(options, folder->path(), setup.registerGame);
    config.openLinksOnDesktop = options.mode == RunMode::Windowed;
    WorldBuilder built(config);
    if (setup.level) built.world().services().provide(std::make_shared<ShotLevel>(ShotLevel{setup.level}));

    // The settings as they stand before the first scene loads are where a recording starts from.
    RunHeader header = runHeaderFor(options, built);
    // "Watch again" keeps the run's input from the same point on.
    const auto theater = std::make_shared<RunTheater>(config, setup.startDemo);
    theater->beginBeforeLoad(built, options.demo);
    const std::string scene = options.scene.value_or("0");
    if (!built.loadScene(scene)) {
        err << "ironshift: the scene " << scene << " did not load (the reason is "
            << (built.logFile().empty() ? std::string("on the error lines above") : "in " + built.logFile().string())
            << ")\n";
        return 1;
    }
    if (options.demo && setup.startDemo) setup.startDemo(built.world());
    header.scene = built.world().activeSceneName();
    Checked<std::shared_ptr<RunRecorder>> started = startRecording(options, setup, folder->path(), header, built);
    // A recording asked for by name that cannot be made is worth stopping for; the one kept
    // without asking is not.
    if (!started) {
        err << "ironshift: " << started.error() << '\n';
        return 2;
    }
    const std::shared_ptr<RunRecorder> recorder = *started;
    theater->sceneLoaded(header.scene);
    theater->install(built);
    RenderedRun outcome;
    if (options.mode == RunMode::Headless) {
        outcome.frames = built.runFrames(options.frames.value_or(kDefaultFrames));
    } else if (!runRendered(options, built, options.frames, /*playerInput=*/true, outcome, err)) {
        return 2;
    }
    theater->uninstall(built);
    const std::string recording = recorder ? finishRecording(*recorder, options, built.world(), outcomeOf(setup, built.world())) : "";
    // A recording asked for by name that could not be written fails the run, as pictures do.
    const bool recordingFailed = options.record && recorder && !recorder->failure().empty();
    built.setFrameTap(nullptr);
    // The scene's teardown logs as it goes: it runs before the summary, so the summary is what the
    // player reads last.
    const std::string lastScene = built.world().activeSceneName();
    built.world().unloadScene();
    built.shutdown();
    const int signal = ShutdownSignals::received();
    out << "Ran " << outcome.frames << " frames of \"" << lastScene << "\"."
        << (signal != 0                     ? std::string(" Stopped by ") + ShutdownSignals::name(signal) + "."
            : built.world().quitRequested() ? std::string(" The game quit.")
            : outcome.displayLost           ? std::string(" The connection to the display was lost; the game closed.")
            : outcome.windowGone            ? std::string(" The window was destroyed; the game closed.")
            : outcome.closed                ? std::string(" The window was closed.")
                                            : std::string())
        << '\n';
    out << "Data folder: " << folder->path().string() << '\n';
    // Only a log that was written is worth pointing at.
    out << "Log: "
        << (built.logFile().empty() ? std::string("none (the data folder cannot be written)") : built.logFile().string())
        << '\n';
    out << "Assets: " << options.assetDir.string() << '\n';
    if (recorder) out << "Recording: " << recording << '\n';
    reportPictures(outcome, out);
    // Stopped by a signal: the shell's convention, 128 + the signal's number. Screenshots or a
    // video asked for and not written fail the run, so a script that relies on them notices.
    if (signal != 0) return 128 + signal;
    return outcome.picturesFailed() || recordingFailed ? 1 : 0;
}

}  // namespace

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
        if (line.options->script) return runScenario(*line.options, setup.registerGame, out, err);
        if (line.options->replay) return runReplay(*line.options, setup, out, err);
        return runPlain(*line.options, setup, out, err);
    } catch (const std::exception& e) {
        err << "ironshift: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace iron
