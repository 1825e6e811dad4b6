/*
 * Prepares the recording of a plain run and supplies the digest and outcome that a replay is
 * compared by. Starting a recording picks the file, opens the recorder and only then attaches it
 * to the world, so a failure on the way leaves the run without a frame tap. Replays use the same
 * digest and outcome functions, so both sides follow one rule.
 */
#include "platform/app/RunRecordingSetup.h"

#include "platform/storage/SettingsStore.h"

namespace iron {

std::filesystem::path recordingsFolder(const std::filesystem::path& dataDir) { return dataDir / "recordings"; }

RunHeader runHeaderFor(const AppOptions& options, WorldBuilder& built) {
    RunHeader header;
    header.seed = options.seed;
    header.width = options.width;
    header.height = options.height;
    header.demo = options.demo;
    header.ads = options.ads;
    if (built.settings()) header.settings = built.settings()->all();
    return header;
}

StateDigest digestOf(const AppSetup& setup, World& world) { return setup.digest ? setup.digest(world) : baseDigest(world); }

std::string outcomeOf(const AppSetup& setup, World& world) {
    return setup.outcome ? setup.outcome(world) : world.activeSceneName();
}

std::shared_ptr<RunRecorder> startRecording(const AppOptions& options, const AppSetup& setup, const std::filesystem::path& dataDir,
                                            const RunHeader& header, WorldBuilder& built) {
    Log& log = built.world().log();
    // A file named with --record skips the rotation, so the kept runs stay as they are.
    Checked<std::filesystem::path> rotated =
        options.record ? Checked(*options.record) : rotateRunFiles(recordingsFolder(dataDir), kRunsKept);
    if (!rotated) {
        log.error("This run is not recorded: " + rotated.error());
        return nullptr;
    }
    const std::filesystem::path file = *rotated;
    // The callback holds `setup` by reference, so `setup` must outlive the recorder. The cap is 64
    // MiB for a requested file and 8 MiB for a kept one.
    Checked<std::shared_ptr<RunRecorder>> started = RunRecorder::start(
        file, header, [&setup](World& world) { return digestOf(setup, world); }, options.record ? kAskedRunCap : kKeptRunCap);
    if (!started) {
        log.error("This run is not recorded: " + started.error());
        return nullptr;
    }
    std::shared_ptr<RunRecorder> recorder = std::move(started).value();
    // The tap is a bare pointer and keeps nothing alive: the recorder must live for as long as
    // frames run with it attached.
    built.setFrameTap(recorder.get());
    built.world().services().provide<RunRecorder>(recorder);
    if (options.record) {
        log.info("This run is recorded to " + file.string());
    } else {
        log.info("This run is recorded to " + file.string() + "; the last " + std::to_string(kRunsKept) + " runs are kept in " +
                 file.parent_path().string() + " (attach run-1.ironrun to a bug report about this run)");
    }
    return recorder;
}

}  // namespace iron
