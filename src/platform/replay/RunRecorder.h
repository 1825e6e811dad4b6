#pragma once
// Records a run into a file as it plays: each frame's input as the input phase will read it,
// and the game's digest every second and after the last frame. It is also the world's service
// that says where the run is recorded (the pause dialog's help shows it).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Checked.h"
#include "platform/replay/FrameTap.h"
#include "platform/replay/RunFile.h"

namespace iron {

class RunRecorder : public FrameTap {
public:
    // Starts recording into `file`; fails when it cannot be written, or exists and not `replace`.
    static Checked<std::shared_ptr<RunRecorder>> start(const std::filesystem::path& file, const RunHeader& header,
                                                       DigestFunction digest, std::uint64_t capBytes, bool replace);
    // Only start() makes one (the key is private).
    struct Key {
        explicit Key() = default;
    };
    RunRecorder(Key, std::filesystem::path file, DigestFunction digest) : file_(std::move(file)), digest_(std::move(digest)) {}

    void beforeFrame(World& world, int frame) override;
    void afterFrame(World& world, int frame) override;
    // Writes the last digest (when the last frame was not a whole second) and the end record;
    // fails, saying why, when any write of the file failed (the file is then incomplete).
    Checked<void> finish(World& world, const std::string& outcome);

    bool isRecording() const { return writer_.isOpen(); }
    // Why the file could not be written ("" while it could).
    const std::string& failure() const { return writer_.failure(); }
    const std::filesystem::path& file() const { return file_; }
    bool capped() const { return writer_.capped(); }

private:
    std::filesystem::path file_;
    DigestFunction digest_;
    RunFileWriter writer_;
    int frames_ = 0;
    int lastDigest_ = 0;
    bool failureSaid_ = false;
};

// Keeps the last `keep` runs in `folder` as run-1.ironrun (the newest) to run-<keep>.ironrun:
// moves each one down and gives up the oldest. Returns the file the new run goes to.
Checked<std::filesystem::path> rotateRunFiles(const std::filesystem::path& folder, int keep);

}  // namespace iron
