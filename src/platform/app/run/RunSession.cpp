/*
 * Builds a run's world over its data folder and takes it down again, with runWorldConfig merging
 * the options and what the input adds.
 */
#include "platform/app/run/RunSession.h"

#include <memory>

#include "platform/app/host/Screenshots.h"

namespace iron {

WorldConfig runWorldConfig(const AppOptions& options, const RunInput& input, const std::filesystem::path& dataDir,
                           const AppSetup& setup) {
    WorldConfig config = worldConfigFor(options, dataDir, setup.registerGame);
    config.openLinksOnDesktop = std::holds_alternative<PlayerInput>(input) && options.mode == RunMode::Windowed;
    // Into the store before anything reads it, as they stood when the recorded run began.
    if (const auto* recorded = std::get_if<ReplayInput>(&input)) config.startSettings = recorded->recording.header.settings;
    return config;
}

// The path comes from data_, since the parameter has been moved from; this relies on data_ being
// declared before built_.
RunSession::RunSession(RunData data, const AppOptions& options, const RunInput& input, const AppSetup& setup)
    : data_(std::move(data)), built_(runWorldConfig(options, input, data_.path(), setup)) {
    if (setup.level) world().services().provide(std::make_shared<ShotLevel>(ShotLevel{setup.level}));
}

// The tap goes first, so it sees nothing of the teardown; the scene is unloaded before shutdown
// closes the store.
void RunSession::end() {
    built_.setFrameTap(nullptr);
    world().unloadScene();
    built_.shutdown();
}

}  // namespace iron
