#pragma once
// The one way a world is assembled, for the plain run, the windowed run, scenarios and test
// fixtures alike, in the right order: the type registry (platform types plus the game's), the
// shared statics put back to their program-start values, the world with its seed, the engine's
// systems in their one order (EngineSystems.h: the sky the renderer reads, physics, audio, the
// widgets' and keys' input, the house ads...), the services (settings store, analytics, link
// opener) and the scene loader with its build order, with the log echoed to the console and kept
// in the data folder.
// A rendered run adds its GL systems and the SDL event pump to the world's services after.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/run/AppOptions.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/World.h"
#include "platform/replay/FrameTap.h"
#include "platform/scene/SceneLoader.h"

namespace iron {

class SettingsStore;
class JsonlAnalytics;
class RecordingLinkOpener;
class HouseAds;

// Lines a world's log keeps in memory by default: enough for a scenario's expectations and a
// look after a failure, and a bound on what hours of play keep.
constexpr std::size_t kLogKeepLimit = 4000;

// Registers the game's component types and shared statics (the platform's are added first).
using RegisterTypes = std::function<void(TypeRegistry&)>;

struct WorldConfig {
    RegisterTypes registerGame;
    std::uint64_t seed = 1;
    // Holds scenes/, templates/ and catalog/; empty for a world without a scene loader (a test
    // that builds its objects by hand or sets a scene source of its own).
    std::filesystem::path assetDir;
    // Where settings.db, analytics.jsonl and ironshift.log go; empty keeps settings and analytics
    // in memory and the log in memory only.
    std::filesystem::path dataDir;
    // Links are handed to the desktop only in a windowed run; other worlds record them.
    bool openLinksOnDesktop = false;
    // Echo the log to stderr (the program does; tests keep quiet).
    bool logToStderr = false;
    // The lines written every frame go to stderr and the file too (--verbose).
    bool verboseLog = false;
    // Lines the log keeps in memory, of each kind (0: all, for tests that read them all).
    std::size_t logKeepLimit = kLogKeepLimit;
    // The house ads show their placeholders (false: --no-ads).
    bool ads = true;
    // Windowed runs play on the sound device; every other world is silent.
    AudioOutput audio = AudioOutput::Silent;
    // Written into the settings store as soon as it opens, before anything reads it (a replay's
    // recorded settings).
    std::vector<std::pair<std::string, int>> startSettings;
};

// The world a run of the program asks for: its assets and seed, with data in `dataDir`.
WorldConfig worldConfigFor(const AppOptions& options, const std::filesystem::path& dataDir, RegisterTypes registerGame);

class WorldBuilder {
public:
    explicit WorldBuilder(const WorldConfig& config);
    WorldBuilder(const WorldBuilder&) = delete;
    WorldBuilder& operator=(const WorldBuilder&) = delete;
    // Puts the shared statics back, so the next world in this process starts from them too.
    ~WorldBuilder();

    World& world() { return world_; }
    TypeRegistry& types() { return registry_; }
    // The scene loader; null without an asset folder.
    SceneLoader* scenes() { return scenes_.get(); }
    // False when scenes/build.json could not be read (the reason is on the error log).
    bool hasBuildOrder() const { return hasBuildOrder_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // ironshift.log in the data folder; empty without one or when it could not be written.
    const std::filesystem::path& logFile() const { return logFile_; }

    // The services as built (the world reaches them through its registry by interface).
    const std::shared_ptr<SettingsStore>& settings() const { return settings_; }
    const std::shared_ptr<JsonlAnalytics>& analytics() const { return analytics_; }
    // The link recorder; null when links go to the desktop.
    const std::shared_ptr<RecordingLinkOpener>& recordedLinks() const { return links_; }
    // The ad SDK's stand-in; the runtime draws its placeholders from it.
    const std::shared_ptr<HouseAds>& houseAds() const { return ads_; }

    // Loads a scene by name, or by build index when `scene` is a plain number; false (the reason
    // on the error log) when it is not in the build order or does not load.
    bool loadScene(const std::string& scene);
    // Runs up to `count` frames of `dt` seconds; stops early once stopRequested(). Returns the
    // frames run.
    int runFrames(int count, float dt = 1.0f / 60.0f);
    // Runs one game frame of `dt` seconds, with the frame tap (if any) around it. Every run's
    // loop steps the world through here.
    void stepFrame(float dt = 1.0f / 60.0f);
    // Watches every frame from now on (a recording or a replay); null for none. The tap must
    // outlive the builder's frames.
    void setFrameTap(FrameTap* tap) { tap_ = tap; }
    FrameTap* frameTap() const { return tap_; }
    // Game frames run through stepFrame so far.
    int framesRun() const { return framesRun_; }
    // True once the game asked to quit (the exit dialog's yes), SIGINT/SIGTERM arrived or the
    // frame tap wants to stop: the loop should end and call shutdown().
    bool stopRequested() const;
    // Ends the run cleanly: closes the settings store with every write kept (trying once more
    // for any the disk refused). Every way out (closing the window, the exit dialog, SIGINT and
    // SIGTERM) ends here; calling it again does nothing, and the destructor calls it.
    void shutdown();

private:
    static TypeRegistry buildRegistry(const RegisterTypes& registerGame);

    TypeRegistry registry_;
    World world_;
    std::filesystem::path dataDir_;
    std::filesystem::path logFile_;
    std::shared_ptr<SceneLoader> scenes_;
    std::shared_ptr<SettingsStore> settings_;
    std::shared_ptr<JsonlAnalytics> analytics_;
    std::shared_ptr<RecordingLinkOpener> links_;
    std::shared_ptr<HouseAds> ads_;
    bool shutDown_ = false;
    bool hasBuildOrder_ = false;
    FrameTap* tap_ = nullptr;
    int framesRun_ = 0;
};

// True when `text` is a build index (digits only).
bool isSceneIndex(const std::string& text);

}  // namespace iron
