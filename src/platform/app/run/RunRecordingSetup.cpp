/*
 * Sets up and finishes the recording of a run, and supplies the digest and outcome that recording
 * and replay share. startRecording picks the file, starts the recorder and attaches it to the
 * world; finishRecording closes it and words the result. Both are strict about a file asked for
 * with --record and lenient about a kept run.
 */
#include "platform/app/run/RunRecordingSetup.h"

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
    // Without a settings store the header's settings stay as RunHeader makes them.
    if (built.settings()) header.settings = built.settings()->all();
    return header;
}

StateDigest digestOf(const AppSetup& setup, World& world) { return setup.digest ? setup.digest(world) : baseDigest(world); }

// The fallback is the active scene's name, so ask for the outcome while the scene is still loaded.
std::string outcomeOf(const AppSetup& setup, World& world) {
    return setup.outcome ? setup.outcome(world) : world.activeSceneName();
}

bool isDataFolderFile(const std::filesystem::path& dataDir, const std::filesystem::path& file) {
    std::error_code ec;
    // Made absolute first because a bare name such as my.ironrun has an empty parent path.
    // Canonical paths let a route through ".." or a linked folder compare equal to the data
    // folder.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec).parent_path(), ec);
    const std::string name = file.filename().string();
    const auto startsWith = [&](std::string_view head) { return name.rfind(head, 0) == 0; };
    if (folder == std::filesystem::weakly_canonical(dataDir, ec)) {
        // Prefixes, so settings.db also covers settings.db-wal; the last test is for the
        // recordings folder's own name.
        return startsWith("settings.db") || startsWith("ironshift.") || startsWith("analytics.jsonl") || name == "recordings";
    }
    // Inside recordings/ only names starting with run- are reserved: mine.ironrun may be used
    // there.
    return folder == std::filesystem::weakly_canonical(recordingsFolder(dataDir), ec) && startsWith("run-");
}

Checked<std::shared_ptr<RunRecorder>> startRecording(const AppOptions& options, const AppSetup& setup,
                                                     const std::filesystem::path& dataDir, const RunHeader& header, WorldBuilder& built) {
    Log& log = built.world().log();
    if (options.record && isDataFolderFile(dataDir, *options.record)) {
        return fail(options.record->string() + " is one of the data folder's own files; give the recording another name");
    }
    // A file asked for is used as named and leaves the kept runs unrotated.
    Checked<std::filesystem::path> rotated =
        options.record ? Checked(*options.record) : rotateRunFiles(recordingsFolder(dataDir), kRunsKept);
    if (!rotated) {
        log.error("This run is not recorded: " + rotated.error());
        return std::shared_ptr<RunRecorder>();
    }
    const std::filesystem::path file = *rotated;
    // The lambda holds setup by reference, so setup must outlive the recorder's use of it.
    Checked<std::shared_ptr<RunRecorder>> started = RunRecorder::start(
        file, header, [&setup](World& world) { return digestOf(setup, world); }, options.record ? kAskedRunCap : kKeptRunCap,
        // The kept runs' names are the game's own: the one moved down is replaced.
        options.record ? options.replaceRecording : true);
    if (!started && options.record) return started;
    if (!started) {
        log.error("This run is not recorded: " + started.error());
        return std::shared_ptr<RunRecorder>();
    }
    std::shared_ptr<RunRecorder> recorder = std::move(started).value();
    // The tap is a raw pointer; the service and the returned pointer share ownership and keep the
    // recorder alive.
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

std::string finishRecording(RunRecorder& recorder, const AppOptions& options, World& world, const std::string& outcome) {
    // Reaching the size cap still counts as success here and only adds a note to the file's name.
    const Checked<void> finished = recorder.finish(world, outcome);
    const std::string file = recorder.file().string();
    if (finished) return file + (recorder.capped() ? " (stopped at its size cap)" : "");
    if (options.record) return file + " (incomplete: " + finished.error() + ")";
    // A kept run that cannot be replayed is no use to a bug report; the one before it stays.
    std::error_code ec;
    std::filesystem::remove(recorder.file(), ec);
    return "none (" + file + " could not be written: " + finished.error() + "; it was removed)";
}

}  // namespace iron
