#pragma once
// Plays a recording back: before each frame it puts that frame's recorded input in place of the
// live input, through the same input state the player's events reach. With checking on it takes
// the game's digest wherever the recording has one and stops at the first that differs.

#include <optional>
#include <string>

#include "platform/replay/FrameTap.h"
#include "platform/replay/RunRecording.h"

namespace iron {

class RunReplayer : public FrameTap {
public:
    RunReplayer(const RunRecording& recording, DigestFunction digest, bool check);

    void beforeFrame(World& world, int frame) override;
    void afterFrame(World& world, int frame) override;
    // Every recorded frame has been played, or a digest differed.
    bool wantsStop() const override { return frames_ >= recording_.frames || difference_.has_value(); }

    int framesPlayed() const { return frames_; }
    int digestsMatched() const { return matched_; }
    // "frame 600 (10.0 s of play): <what differs>", for the first digest that differed.
    const std::optional<std::string>& difference() const { return difference_; }

private:
    const RunRecording& recording_;
    DigestFunction digest_;
    bool check_;
    std::size_t nextInput_ = 0;
    std::size_t nextDigest_ = 0;
    InputFrame standing_;
    int frames_ = 0;
    int matched_ = 0;
    std::optional<std::string> difference_;
};

}  // namespace iron
