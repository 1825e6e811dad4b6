/*
 * Feeds a recording into a running world and compares digests along the way. One cursor walks the
 * recorded inputs and another the recorded digests, and each moves on only at an exact frame
 * match. Frames must therefore be passed in increasing order with none left out: a skipped frame
 * that has an entry would hold its cursor there for the rest of the replay.
 */
#include "platform/replay/RunReplayer.h"

#include <cstdio>

#include "platform/core/World.h"

namespace iron {

RunReplayer::RunReplayer(const RunRecording& recording, DigestFunction digest, bool check)
    : recording_(recording), digest_(std::move(digest)), check_(check) {}

void RunReplayer::beforeFrame(World& world, int frame) {
    // A frame with no record fed nothing new: the sticks, pads and screen stay as they were.
    InputFrame input;
    input.leftStick = standing_.leftStick;
    input.rightStick = standing_.rightStick;
    input.gamepads = standing_.gamepads;
    input.screenSize = standing_.screenSize;
    const auto& inputs = recording_.inputs;
    if (nextInput_ < inputs.size() && inputs[nextInput_].frame == frame) input = inputs[nextInput_++].input;
    // Kept for frames without an entry: with entries at 3 and 7, frames 4 to 6 repeat the sticks
    // of frame 3 but not its keys.
    standing_ = input;
    world.input().replacePending(input);
}

void RunReplayer::afterFrame(World& world, int frame) {
    frames_ = frame;
    const auto& digests = recording_.digests;
    if (!check_ || nextDigest_ >= digests.size() || digests[nextDigest_].frame != frame || !digest_) return;
    const RecordedDigest& expected = digests[nextDigest_++];
    if (std::optional<std::string> why = firstDifference(expected.state, digest_(world))) {
        char when[64];
        std::snprintf(when, sizeof when, "frame %d (%.1f s of play)", frame, frame / 60.0);
        difference_ = std::string(when) + ": " + *why;
        // Returns before the count, so matched_ holds agreeing digests only; the text set above
        // makes wantsStop() true.
        return;
    }
    ++matched_;
}

}  // namespace iron
