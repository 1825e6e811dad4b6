/*
 * Plays one scenario file against a freshly built world and turns the result into an exit status.
 * Failures are printed as they happen and the summary once the world has shut down. A file or data
 * folder that cannot be used ends the run with 2 before any world is built.
 */
#include "platform/app/ScenarioRun.h"

#include <ostream>

#include "platform/app/DataFolder.h"
#include "platform/app/ShutdownSignals.h"
#include "platform/script/ScenarioFile.h"
#include "platform/script/ScenarioRunner.h"

namespace iron {

int runScenario(const AppOptions& options, const RegisterTypes& registerGame, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<std::string> text = readScenarioFile(*options.script, error);
    if (!text) {
        err << "ironshift: " << error << '\n';
        return 2;
    }
    // Declared before the world so that it is removed only after the world has closed its files.
    std::optional<DataFolder> folder = options.dataDir ? DataFolder::use(*options.dataDir, error) : DataFolder::temporary(error);
    if (!folder) {
        err << "ironshift: " << error << '\n';
        return 2;
    }

    WorldBuilder built(worldConfigFor(options, folder->path(), registerGame));

    ScenarioOptions scenario;
    scenario.fileName = options.script->string();
    // The mode changes only this notice and the screenshot handler; the scenario itself runs the
    // same way in each mode.
    if (options.mode != RunMode::Headless) {
        err << "ironshift: " << runModeName(options.mode) << " rendering is not available yet; the scenario runs headless\n";
        scenario.screenshot = [](const std::filesystem::path&) {
            return std::string("screenshot needs the renderer, which this build does not have yet");
        };
    }
    // Lets the runner see a signal while the scenario is under way, so control comes back here for
    // a clean shutdown.
    scenario.stopRequested = [] { return ShutdownSignals::received() != 0; };
    ScenarioRunner runner(built.world(), scenario);
    runner.setFailureListener([&out](const std::string& failure) { out << failure << '\n'; });
    const ScenarioReport& report = runner.run(*text);
    // Shut down before the signal is looked at, so one that arrives during shutdown is still
    // reported as a stop.
    built.shutdown();
    if (const int signal = ShutdownSignals::received(); signal != 0) {
        out << "Stopped by " << ShutdownSignals::name(signal) << " at line " << runner.currentLine() << "; " << report.summary()
            << '\n';
        out.flush();
        // The shell's convention for a run ended by a signal: SIGINT (2) gives 130, SIGTERM (15)
        // gives 143.
        return 128 + signal;
    }
    out << report.summary() << '\n';
    out.flush();
    return report.exitStatus();
}

}  // namespace iron
