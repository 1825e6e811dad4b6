/*
 * Turns argv into an AppOptions or an exit status in two passes. CLI11 first matches the names,
 * enforces which options exclude or need each other, and stores most values as plain text. The
 * second pass runs only when that succeeded: it refuses empty values, reads numbers and sizes with
 * the helpers here, and copies the results into the options. The run mode is settled last, since
 * it depends on several flags. The first problem found ends the parse with status 2, so a caller
 * never gets half-read options.
 */
#include "platform/app/run/CommandLine.h"

#include <charconv>
#include <limits>
#include <ostream>

#include <CLI/CLI.hpp>

#include "platform/app/host/VideoWriter.h"
#include "platform/core/MessageText.h"

namespace iron {

const char* runModeName(RunMode mode) {
    switch (mode) {
        case RunMode::Windowed:
            return "windowed";
        case RunMode::Offscreen:
            return "offscreen";
        case RunMode::Headless:
            return "headless";
    }
    // Reached only by a value cast from outside the enum; the switch has no default, so compilers
    // can warn when a new mode is left out.
    return "?";
}

namespace {

// Reads a whole number in [0, max]; "" when it is one, else what was wrong, in words a player
// can act on. CLI11's own checks would accept "-5" for an unsigned seed (it wraps) and answer
// "abc" with the whole range of a double.
template <class T>
std::string readWholeNumber(const std::string& text, T max, T& out, T min = 0) {
    T value{};
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" fail.
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    // Each test catches a different mistake: "12x" stops before the end, and 99999999999 for an
    // int sets ec but leaves value at 0, which would otherwise pass as in range. `out` is written
    // only on success, so a caller's default survives a refusal.
    if (text.empty() || text[0] == '-' || ec != std::errc() || stop != end || value > max || value < min) {
        return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", found " +
               quoteForMessage(text);
    }
    out = value;
    return {};
}

// Reads "WxH" (1280x720); "" when it is a size from 16 to 16384 each way, else what was wrong.
std::string readSize(const std::string& text, int& width, int& height) {
    const std::string wrong = "expected WIDTHxHEIGHT in pixels, each from 16 to 16384, found " + quoteForMessage(text);
    // The first x splits the text: in "1280x720x2" the second part is "720x2", which is no whole
    // number, and in "x720" the first part is empty. Both are refused.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return wrong;
    int w = 0, h = 0;
    if (!readWholeNumber(text.substr(0, x), 16384, w).empty() || !readWholeNumber(text.substr(x + 1), 16384, h).empty()) return wrong;
    // Checked here and not through `min`, so that "8x720" gets the message about both sides and
    // not one about a single number.
    if (w < 16 || h < 16) return wrong;
    width = w;
    height = h;
    return {};
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv, const std::filesystem::path& defaultAssetDir, std::ostream& out,
                             std::ostream& err) {
    AppOptions options;
    options.assetDir = defaultAssetDir;
    // Numbers are taken as text too, so that readWholeNumber() and readSize() word the errors and
    // not CLI11.
    std::string script, dataDir, assetDir, scene, seed, frames, size, screenshotDir, every, video;
    bool headless = false, offscreen = false, fullscreen = false, noAds = false;

    CLI::App app{"Ironshift: a robot that turns into vehicles, flies and fights through ten timed levels."};
    auto* scriptOption = app.add_option("--script", script, "Run a scenario file and report its expectations");
    app.add_option("--data-dir", dataDir,
                   "Folder for settings, analytics and the log (a scenario uses a fresh temporary one otherwise)");
    app.add_option("--assets", assetDir, "Folder holding scenes/, templates/ and catalog/")->check(CLI::ExistingDirectory);
    auto* seedOption = app.add_option("--seed", seed, "Seed of the random source, a whole number (default 1)");
    auto* headlessFlag = app.add_flag("--headless", headless, "Run without rendering");
    // Exclusion works both ways in CLI11, so stating it on one of the two options is enough.
    app.add_flag("--offscreen", offscreen, "Render without a display")->excludes(headlessFlag);
    // A scenario chooses its own scenes and frames; taking these silently would mislead.
    app.add_option("--scene", scene, "Scene to start in, by name or build index (default 0)")->excludes(scriptOption);
    auto* framesOption = app.add_option("--frames", frames,
                                        "Game frames the run lasts, at 1/60 s each (a window runs until closed unless given; offscreen and headless runs 600; at most " +
                                            std::to_string(kMaxFrames) + ")")
                             ->excludes(scriptOption);
    app.add_flag("--fullscreen", fullscreen, "Play on the whole screen")->excludes(headlessFlag);
    auto* sizeOption = app.add_option("--size", size, "Window (or offscreen frame) size, WIDTHxHEIGHT (default 1280x720)")
                           ->excludes(headlessFlag);
    auto* screenshotOption =
        app.add_option("--screenshot", screenshotDir, "Write the last frame as a PNG into this folder")->excludes(headlessFlag);
    auto* everyOption =
        app.add_option("--every", every, "With --screenshot: also every K-th frame, a whole number from 1")->needs(screenshotOption);
    screenshotOption->excludes(scriptOption);
    auto* videoOption = app.add_option("--video", video,
                                       "With --offscreen: write a video of the run, 30 frames a second of game time (FILE.webm: VP9, "
                                       "FILE.mp4: H.264; needs ffmpeg)")
                            ->excludes(headlessFlag)
                            ->excludes(scriptOption);

    app.add_flag("--demo", options.demo, "The game plays itself (menus, then levels) until a key or touch takes over")
        ->excludes(scriptOption);
    app.add_flag("--no-ads", noAds, "Show no ads (the house ads accept every request and show nothing)");
    // The version: "ironshift 0.1.0" on stdout, exit status 0.
    app.set_version_flag("--version", std::string("ironshift ") + IRONSHIFT_VERSION, "Print the version and exit");

    // Recording and replaying runs.
    std::string record, replay;
    bool check = false;
    auto* recordOption = app.add_option("--record", record, "Record this run into FILE (without it the run goes to recordings/ in the data folder, which keeps the last three)")
                             ->excludes(scriptOption);
    // The options excluded by name must already be registered at this point. --size is left out on
    // purpose of the list: a replay may be drawn at another size, which sizeAsked reports.
    auto* replayOption = app.add_option("--replay", replay, "Play the recording FILE back and say how the run ended")
                             ->excludes(scriptOption)
                             ->excludes(recordOption)
                             ->excludes(seedOption)
                             ->excludes(framesOption)
                             ->excludes("--scene")
                             ->excludes("--demo")
                             ->excludes("--no-ads");
    app.add_flag("--force", options.replaceRecording, "With --record: replace FILE when it exists")->needs(recordOption);
    app.add_flag("--check", check, "With --replay: compare the game's state with the recording's every second; stop at the first difference")
        ->needs(replayOption);

    // Reliability: the log's per-frame lines, and values that must not be empty.
    app.add_flag("--verbose", options.verbose, "Also log the lines written every frame (to the console and ironshift.log)");
    // Options missing here refuse an empty value elsewhere: --assets through the ExistingDirectory
    // check, --video through codecFor(), and the numbers and the size through their readers.
    const std::vector<std::string> mustNotBeEmpty = {"--script", "--data-dir", "--scene", "--screenshot", "--record", "--replay"};

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        app.exit(e, out, err);
        return {std::nullopt, 0};
    } catch (const CLI::CallForAllHelp& e) {
        app.exit(e, out, err);
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion& e) {
        app.exit(e, out, err);
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        app.exit(e, out, err);
        return {std::nullopt, 2};
    }

    auto refuse = [&](const std::string& option, const std::string& why) {
        err << option << ": " << why << '\n';
        return CommandLine{std::nullopt, 2};
    };
    // An empty value given is a mistake (an unset shell variable), not the option left out.
    for (const std::string& name : mustNotBeEmpty) {
        const CLI::Option* option = app.get_option(name);
        // count() tells an option given as "" from one left out, which the string alone cannot.
        if (option->count() > 0 && option->as<std::string>().empty()) return refuse(name, "expected a value, found \"\"");
    }
    if (seedOption->count() > 0) {
        // The full 64-bit range is allowed; 18446744073709551616, one above the largest value,
        // overflows in from_chars and is refused.
        if (std::string why = readWholeNumber(seed, std::numeric_limits<std::uint64_t>::max(), options.seed); !why.empty())
            return refuse("--seed", why);
    }
    if (framesOption->count() > 0) {
        // Read into a local because options.frames must stay unset when the option is absent: that
        // is how a window knows to run until closed. Zero is accepted.
        int count = 0;
        if (std::string why = readWholeNumber(frames, kMaxFrames, count); !why.empty()) return refuse("--frames", why);
        options.frames = count;
    }
    if (sizeOption->count() > 0) {
        if (std::string why = readSize(size, options.width, options.height); !why.empty()) return refuse("--size", why);
    }
    if (everyOption->count() > 0) {
        // The minimum of 1 keeps a typed 0 out, as 0 in screenshotEvery stands for the last frame
        // only.
        if (std::string why = readWholeNumber(every, kMaxFrames, options.screenshotEvery, 1); !why.empty()) return refuse("--every", why);
    }
    options.fullscreen = fullscreen;
    if (!screenshotDir.empty()) options.screenshotDir = screenshotDir;
    if (videoOption->count() > 0) {
        // A window's frames follow the wall clock, so only an offscreen run films game time evenly.
        if (!offscreen) return refuse("--video", "needs --offscreen");
        // Tested before the run begins, so a wrong extension is refused at once and not when the
        // first frame arrives.
        if (!VideoWriter::codecFor(video)) return refuse("--video", "the file's name must end in .webm or .mp4, found \"" + video + "\"");
        options.video = video;
    }

    // Empty values that were typed have been refused by now, so an empty string here means the
    // option was left out and the default stays, such as defaultAssetDir for the assets.
    if (!script.empty()) options.script = script;
    if (!dataDir.empty()) options.dataDir = dataDir;
    if (!assetDir.empty()) options.assetDir = assetDir;
    if (!scene.empty()) options.scene = scene;
    options.ads = !noAds;
    if (!record.empty()) options.record = record;
    if (!replay.empty()) options.replay = replay;
    options.check = check;
    options.sizeAsked = sizeOption->count() > 0;
    // The order decides: a script alone runs headless, but with --offscreen it is rendered,
    // because that flag is tested first. With none of the three the mode stays Windowed.
    if (headless) options.mode = RunMode::Headless;
    else if (offscreen) options.mode = RunMode::Offscreen;
    else if (options.script) options.mode = RunMode::Headless;
    return {std::move(options), 0};
}

}  // namespace iron
