#pragma once
// What one run of the program was asked to do, as read from its command line: the run's plan, a
// value. Its input comes from `script` (a scenario), `replay` (a recording) or else the player
// (RunInput); `mode` says where its frames go. RunPipeline.h is how every run follows it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace iron {

// How a run shows itself: in a window, rendered without a display, or not rendered at all.
enum class RunMode { Windowed, Offscreen, Headless };

// "windowed", "offscreen" or "headless", for messages.
const char* runModeName(RunMode mode);

// The longest plain run --frames may ask for: about 4.6 hours of game time at 60 frames a second,
// enough for any soak, and a typo of a few extra digits is refused rather than run for days.
constexpr int kMaxFrames = 1'000'000;
// Frames a run without a window lasts unless --frames says otherwise: ten seconds of game time.
constexpr int kDefaultFrames = 600;

struct AppOptions {
    std::optional<std::filesystem::path> script;   // a scenario to run instead of playing
    std::optional<std::filesystem::path> dataDir;  // where settings, analytics and the log go
    std::filesystem::path assetDir;                // holds scenes/, templates/ and catalog/
    std::uint64_t seed = 1;                        // the one random source's seed
    RunMode mode = RunMode::Windowed;              // scenarios run headless unless asked otherwise
    std::optional<std::string> scene;              // a name or a build index; plain runs only
    // Game frames a plain run lasts: unset, a window runs until it is closed and a run without
    // one lasts kDefaultFrames.
    std::optional<int> frames;
    int width = 1280;  // the window's size in screen units, or the offscreen frame's in pixels
    int height = 720;
    bool fullscreen = false;
    std::optional<std::filesystem::path> screenshotDir;  // PNGs of the last frame (and every K-th)
    int screenshotEvery = 0;                             // K; 0: the last frame only
    std::optional<std::filesystem::path> video;          // a WebM or MP4 of an offscreen run
    bool demo = false;                                   // the game plays itself until a player takes over
    bool ads = true;                                     // false: the house ads show nothing (--no-ads)
    bool verbose = false;                                // the lines written every frame are logged too
    // Recording and replaying a run.
    std::optional<std::filesystem::path> record;  // --record: this run goes to this file
    bool replaceRecording = false;                // --force: --record may replace an existing file
    std::optional<std::filesystem::path> replay;  // --replay: plays this recording instead
    bool check = false;                           // --check: compares every digest of the replay
    bool sizeAsked = false;                       // --size was given (a replay draws at that size)
};

}  // namespace iron
