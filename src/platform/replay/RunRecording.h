#pragma once
// A recorded run as it is kept in memory: how it started (seed, window, scene, settings), the
// input of every frame that fed any, a digest of the game's state every second, and how it ended.
// RunFile reads and writes it; RunRecorder makes one while a run plays, RunReplayer plays it back.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Input.h"
#include "platform/replay/StateDigest.h"

namespace iron {

// The version of the file this game writes and reads.
constexpr int kRunFileVersion = 1;
// A digest is taken after every this-many frames (one second of game time), and after the last.
constexpr int kDigestEvery = 60;

// How the run started.
struct RunHeader {
    std::uint64_t seed = 1;
    int width = 1280;  // the window's size when the run began
    int height = 720;
    std::string scene;  // the scene the run started in, by name
    bool demo = false;  // the game played itself (--demo) until a player took over
    bool ads = true;    // false: --no-ads
    // Every value of the settings store when the run began, in key order.
    std::vector<std::pair<std::string, int>> settings;

    friend bool operator==(const RunHeader&, const RunHeader&) = default;
};

// The input fed before game frame `frame` (frames count from 1). Frames with no entry fed no
// keys, buttons or touches, and kept the sticks, gamepads and screen size of the entry before.
struct RecordedInput {
    int frame = 0;
    InputFrame input;

    friend bool operator==(const RecordedInput&, const RecordedInput&) = default;
};

// The game's state after game frame `frame`.
struct RecordedDigest {
    int frame = 0;
    StateDigest state;

    friend bool operator==(const RecordedDigest&, const RecordedDigest&) = default;
};

struct RunRecording {
    RunHeader header;
    std::vector<RecordedInput> inputs;    // frames in increasing order
    std::vector<RecordedDigest> digests;  // frames in increasing order
    int frames = 0;                       // game frames the run lasted (or until the size cap)
    bool capped = false;                  // recording stopped at its size cap before the run ended
    std::string outcome;                  // how the run ended, in the game's words

    friend bool operator==(const RunRecording&, const RunRecording&) = default;
};

}  // namespace iron
