#pragma once
// Where a run's input comes from, read before anything else is opened: the player (nothing to
// read), a recording (--replay, read and checked whole) or a scenario (--script, its text). A
// recording also decides what the run starts from: its seed, its ads and the window it was
// played in.

#include <string>
#include <variant>

#include "platform/app/run/AppOptions.h"
#include "platform/core/Checked.h"
#include "platform/replay/RunFile.h"

namespace iron {

// The player's keyboard, mouse, gamepads and touches.
struct PlayerInput {};
// A recorded run, played back through the input state.
struct ReplayInput {
    RunRecording recording;
};
// A scenario's commands.
struct ScenarioInput {
    std::string text;
};

using RunInput = std::variant<PlayerInput, ReplayInput, ScenarioInput>;

// The input `options` name, read; the one line that says why when its file cannot be used.
Checked<RunInput> readRunInput(const AppOptions& options);

// The options the run plays with: as asked, but a recording's seed and ads, and the window it
// was played in unless --size asks for another (the game reads the screen's size from the
// recorded input, so only the picture changes).
AppOptions playedOptions(const AppOptions& asked, const RunInput& input);

}  // namespace iron
