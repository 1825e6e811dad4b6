#include "platform/app/run/PlayerRun.h"

#include <ostream>

#include "platform/app/host/ShutdownSignals.h"
#include "platform/app/run/RenderedRun.h"
#include "platform/app/run/RunRecordingSetup.h"
#include "platform/app/run/RunTheater.h"
#include "platform/app/run/RunSession.h"

namespace iron {

int playFromPlayer(RunSession& session, const AppOptions& options, const AppSetup& setup, std::ostream& out, std::ostream& err) {
    WorldBuilder& built = session.built();
    // The settings as they stand before the first scene loads are where a recording starts from.
    RunHeader header = runHeaderFor(options, built);
    // "Watch again" keeps the run's input from the same point on.
    const auto theater = std::make_shared<RunTheater>(worldConfigFor(options, session.dataDir(), setup.registerGame), setup.startDemo);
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
    Checked<std::shared_ptr<RunRecorder>> started = startRecording(options, setup, session.dataDir(), header, built);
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
    if (!playFrames(options, built, options.frames, /*playerInput=*/true, outcome, err)) return 2;
    theater->uninstall(built);
    const std::string recording = recorder ? finishRecording(*recorder, options, built.world(), outcomeOf(setup, built.world())) : "";
    // A recording asked for by name that could not be written fails the run, as pictures do.
    const bool recordingFailed = options.record && recorder && !recorder->failure().empty();
    const std::string lastScene = built.world().activeSceneName();
    session.end();
    const int signal = ShutdownSignals::received();
    out << "Ran " << outcome.frames << " frames of \"" << lastScene << "\"."
        << (signal != 0                     ? std::string(" Stopped by ") + ShutdownSignals::name(signal) + "."
            : built.world().quitRequested() ? std::string(" The game quit.")
            : outcome.displayLost           ? std::string(" The connection to the display was lost; the game closed.")
            : outcome.windowGone            ? std::string(" The window was destroyed; the game closed.")
            : outcome.closed                ? std::string(" The window was closed.")
                                            : std::string())
        << '\n';
    out << "Data folder: " << session.dataDir().string() << '\n';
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

}  // namespace iron
