#include "platform/app/run/WorldBuilder.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "platform/PlatformTypes.h"
#include "platform/app/host/LogOutputs.h"
#include "platform/app/host/ShutdownSignals.h"
#include "platform/app/run/EngineSystems.h"
#include "platform/app/run/SettingsApplier.h"
#include "platform/sdk/HouseAds.h"
#include "platform/sdk/JsonlAnalytics.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/NoticeBoard.h"

namespace iron {

WorldConfig worldConfigFor(const AppOptions& options, const std::filesystem::path& dataDir, RegisterTypes registerGame) {
    WorldConfig config;
    config.assetDir = options.assetDir;
    config.dataDir = dataDir;
    config.seed = options.seed;
    config.registerGame = std::move(registerGame);
    config.logToStderr = true;
    config.verboseLog = options.verbose;
    config.ads = options.ads;
    config.audio = options.mode == RunMode::Windowed ? AudioOutput::Device : AudioOutput::Silent;
    return config;
}

TypeRegistry WorldBuilder::buildRegistry(const RegisterTypes& registerGame) {
    TypeRegistry registry;
    registerPlatformTypes(registry);
    if (registerGame) registerGame(registry);
    return registry;
}

WorldBuilder::WorldBuilder(const WorldConfig& config)
    : registry_(buildRegistry(config.registerGame)), world_(registry_, config.seed), dataDir_(config.dataDir) {
    // The statics are the program's, not the run's: a second run in one process (tests) must
    // start from the same values as the first.
    registry_.resetStatics();
    // The world's time scale is shared state of the same sort (dialogs stop time with it), so
    // scenarios and tools reach it the same way: Time.timeScale.
    registry_.addStatic("Time", "timeScale", &world_.time().timeScale);

    Log& log = world_.log();
    log.setKeepLimit(config.logKeepLimit);
    log.setVerbose(config.verboseLog);
    if (config.logToStderr) logToStream(log, std::cerr);
    if (!dataDir_.empty()) {
        if (Checked<void> opened = logToFile(log, dataDir_ / "ironshift.log")) logFile_ = dataDir_ / "ironshift.log";
        else log.error(opened.error());
    }

    // Every engine system, in the one order their phase hooks run in.
    installEngineSystems(world_, EngineSystemsConfig{config.ads, config.audio});
    ads_ = world_.services().shared<HouseAds>();
    // A save that could not be kept is said on screen, not only in the log. The store holds the
    // board weakly: it may outlive it while the world is torn down.
    const std::shared_ptr<NoticeBoard> board = world_.services().shared<NoticeBoard>();
    if (dataDir_.empty()) {
        settings_ = SettingsStore::inMemory(log);
        analytics_ = std::make_shared<JsonlAnalytics>();
    } else {
        SettingsStoreOptions storeOptions;
        storeOptions.tellPlayer = [weak = std::weak_ptr<NoticeBoard>(board)](const std::string& text) {
            if (auto b = weak.lock()) b->post(text, 10.0f);
        };
        settings_ = SettingsStore::open(dataDir_, log, std::move(storeOptions));
        analytics_ = std::make_shared<JsonlAnalytics>(dataDir_ / "analytics.jsonl", log);
    }
    for (const auto& [key, value] : config.startSettings) settings_->setInt(key, value);
    world_.services().provide<SettingsStore>(settings_);
    world_.services().provide<Analytics>(analytics_);
    if (config.openLinksOnDesktop) {
        world_.services().provide<LinkOpener>(std::make_shared<DesktopLinkOpener>());
    } else {
        links_ = std::make_shared<RecordingLinkOpener>();
        world_.services().provide<LinkOpener>(links_);
    }
    // Before any scene loads or frame is drawn, so the first one already plays and looks as set.
    installPlayerSettings(world_, settings_);

    if (!config.assetDir.empty()) {
        scenes_ = std::make_shared<SceneLoader>(registry_, config.assetDir);
        hasBuildOrder_ = scenes_->loadBuildOrder(log);
        world_.setSceneSource(scenes_);
    }
}

WorldBuilder::~WorldBuilder() {
    shutdown();
    registry_.resetStatics();
}

bool WorldBuilder::stopRequested() const {
    return world_.quitRequested() || ShutdownSignals::received() != 0 || (tap_ != nullptr && tap_->wantsStop());
}

void WorldBuilder::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (settings_) settings_->close();
}

bool WorldBuilder::loadScene(const std::string& scene) {
    if (isSceneIndex(scene)) {
        int index = -1;
        try {
            index = std::stoi(scene);
        } catch (const std::out_of_range&) {
            world_.log().error("loadScene: no scene at build index " + scene);
            return false;
        }
        return world_.loadSceneNow(index);
    }
    return world_.loadSceneNow(scene);
}

int WorldBuilder::runFrames(int count, float dt) {
    int run = 0;
    for (; run < count && !stopRequested(); ++run) stepFrame(dt);
    return run;
}

void WorldBuilder::stepFrame(float dt) {
    ++framesRun_;
    if (tap_ != nullptr) tap_->beforeFrame(world_, framesRun_);
    world_.step(dt);
    if (tap_ != nullptr) tap_->afterFrame(world_, framesRun_);
}

bool isSceneIndex(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace iron
