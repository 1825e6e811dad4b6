#pragma once
// One run's data and world, built the one way for every kind of run: the data folder and its
// lock (RunData), then the world from the run's options by the one builder, with what its input
// adds (a recording's settings, written into the store before anything reads them) and the
// services every run has. The desktop's runs own it for their length; a browser page keeps it
// between its frames.

#include <filesystem>

#include "platform/app/AppMain.h"
#include "platform/app/run/AppOptions.h"
#include "platform/app/run/RunData.h"
#include "platform/app/run/RunInput.h"
#include "platform/app/run/WorldBuilder.h"

namespace iron {

// The world a run of the program plays in: its assets, seed and data folder from `options`, and
// what its input adds. Links go to the desktop (a new tab in a browser) only when the player
// plays in a window; every other run records them.
WorldConfig runWorldConfig(const AppOptions& options, const RunInput& input, const std::filesystem::path& dataDir,
                           const AppSetup& setup);

class RunSession {
public:
    RunSession(RunData data, const AppOptions& options, const RunInput& input, const AppSetup& setup);
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    WorldBuilder& built() { return built_; }
    World& world() { return built_.world(); }
    const std::filesystem::path& dataDir() const { return data_.path(); }

    // Ends the world's run: no frame tap from here on, the scene torn down (its teardown logs as
    // it goes, so this comes before the run's summary, which is what the player reads last) and
    // the settings store closed.
    void end();

private:
    RunData data_;  // first: the folder and its lock outlive the world's files
    WorldBuilder built_;
};

}  // namespace iron
