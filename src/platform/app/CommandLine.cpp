/*
 * Turns the program's arguments into an AppOptions, or into an exit status when the run should not
 * start. The options are declared first, the parse then fills local variables, and only values
 * that were really given are copied over the defaults. The run mode is settled last, because it
 * depends on the flags and on whether a script was named.
 */
#include "platform/app/CommandLine.h"

#include <ostream>

#include <CLI/CLI.hpp>

namespace iron {

const char* runModeName(RunMode mode) {
    switch (mode) {
        case RunMode::Windowed: return "windowed";
        case RunMode::Offscreen: return "offscreen";
        case RunMode::Headless: return "headless";
    }
    // Reached only by a value outside the three modes; with no default case, a compiler can warn
    // when a new mode is left out above.
    return "?";
}

CommandLine parseCommandLine(int argc, const char* const* argv, const std::filesystem::path& defaultAssetDir,
                             std::ostream& out, std::ostream& err) {
    AppOptions options;
    options.assetDir = defaultAssetDir;
    std::string script, dataDir, assetDir, scene;
    bool headless = false, offscreen = false;

    CLI::App app{"Ironshift: a robot that turns into vehicles, flies and fights through ten timed levels."};
    auto* scriptOption = app.add_option("--script", script, "Run a scenario file and report its expectations");
    app.add_option("--data-dir", dataDir, "Folder for settings, analytics and the log (a scenario uses a fresh temporary one otherwise)");
    app.add_option("--assets", assetDir, "Folder holding scenes/, templates/ and catalog/")->check(CLI::ExistingDirectory);
    app.add_option("--seed", options.seed, "Seed of the random source")->default_val(1);
    auto* headlessFlag = app.add_flag("--headless", headless, "Run without rendering");
    app.add_flag("--offscreen", offscreen, "Render without a display")->excludes(headlessFlag);
    // A scenario chooses its own scenes and frames; taking these silently would mislead.
    app.add_option("--scene", scene, "Scene to start in, by name or build index (default 0)")->excludes(scriptOption);
    // The default of 600 frames is 10 seconds at 1/60 s each. A default does not count as given,
    // so --script alone does not trip the exclusion.
    app.add_option("--frames", options.frames, "Frames a run without a window lasts, at 1/60 s each")
        ->default_val(600)
        ->check(CLI::NonNegativeNumber)
        ->excludes(scriptOption);

    // Both help exceptions derive from ParseError, so they must be caught before it, or --help
    // would end with status 2. CLI11's own exit code is dropped in favour of 0 or 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        app.exit(e, out, err);
        return {std::nullopt, 0};
    } catch (const CLI::CallForAllHelp& e) {
        app.exit(e, out, err);
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        app.exit(e, out, err);
        return {std::nullopt, 2};
    }

    // An empty string means the option was not given, so the defaults stay.
    if (!script.empty()) options.script = script;
    if (!dataDir.empty()) options.dataDir = dataDir;
    if (!assetDir.empty()) options.assetDir = assetDir;
    if (!scene.empty()) options.scene = scene;
    // An explicit flag wins over the script's implied mode: --script with --offscreen gives
    // Offscreen, --script alone gives Headless, and with none of them the mode keeps its
    // AppOptions default.
    if (headless) options.mode = RunMode::Headless;
    else if (offscreen) options.mode = RunMode::Offscreen;
    else if (options.script) options.mode = RunMode::Headless;
    return {std::move(options), 0};
}

}  // namespace iron
