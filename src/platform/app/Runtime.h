#pragma once
// Everything one run needs, built in the right order: the type registry (platform types plus the
// game's), the shared statics put back to their program-start values, the world with its seed,
// the scene loader and its build order, and the services (settings store, analytics, link
// opener), with the log echoed to the console and kept in the data folder.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/AppOptions.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace iron {

class SettingsStore;
class Analytics;
class LinkOpener;

// Registers the game's component types and shared statics (the platform's are added first).
using RegisterTypes = std::function<void(TypeRegistry&)>;

struct RuntimeConfig {
    std::filesystem::path assetDir;
    std::filesystem::path dataDir;
    std::uint64_t seed = 1;
    RegisterTypes registerGame;
    // Links are handed to the desktop only in a windowed run; other runs record them.
    bool openLinksOnDesktop = false;
    // Echo the log to stderr (the program does; tests keep quiet).
    bool logToStderr = true;
};

// The runtime a run of the program asks for: its assets and seed, with data in `dataDir`.
RuntimeConfig runtimeConfigFor(const AppOptions& options, const std::filesystem::path& dataDir, RegisterTypes registerGame);

class Runtime {
public:
    explicit Runtime(const RuntimeConfig& config);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    World& world() { return world_; }
    const TypeRegistry& types() const { return registry_; }
    SceneLoader& scenes() { return *scenes_; }
    // False when scenes/build.json could not be read (the reason is on the error log).
    bool hasBuildOrder() const { return hasBuildOrder_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The log file in the data folder, or an empty path when it could not be written.
    const std::filesystem::path& logFile() const { return logFile_; }

    // Loads a scene by name, or by build index when `scene` is a plain number; false (the reason
    // on the error log) when it is not in the build order or does not load.
    bool loadScene(const std::string& scene);
    // Runs up to `count` frames of `dt` seconds; stops early once stopRequested(). Returns the
    // frames run.
    int runFrames(int count, float dt = 1.0f / 60.0f);
    // True once the game asked to quit (the exit dialog's yes) or SIGINT/SIGTERM arrived: the
    // loop should end and call shutdown().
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
    bool shutDown_ = false;
    bool hasBuildOrder_ = false;
};

// True when `text` is a build index (digits only).
bool isSceneIndex(const std::string& text);

}  // namespace iron
