#include "platform/app/ReplayRun.h"

#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/app/DataFolder.h"
#include "platform/app/DataFolderLock.h"
#include "platform/app/RenderedRun.h"
#include "platform/app/RunRecordingSetup.h"
#include "platform/app/ShutdownSignals.h"
#include "platform/replay/RunFile.h"
#include "platform/replay/RunReplayer.h"
#include "platform/storage/SettingsStore.h"

namespace iron {

namespace {

// Larger than any recording the game writes (those stop at their cap).
constexpr std::uintmax_t kLargestRecording = 256ull << 20;

// The recording in `file`, or the one line that says why not.
Checked<RunRecording> readRecording(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return fail(file.string() + " is a folder, not a recording");
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > kLargestRecording) return fail(file.string() + ": too large to be a recording of this game");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read the recording " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Checked<RunRecording> read = decodeRun(bytes.str());
    if (!read) return fail(file.string() + ": " + read.error());
    return read;
}

}  // namespace

int runReplay(const AppOptions& asked, const AppSetup& setup, std::ostream& out, std::ostream& err) {
    const std::filesystem::path& file = *asked.replay;
    Checked<RunRecording> recording = readRecording(file);
    if (!recording) {
        err << "ironshift: " << recording.error() << '\n';
        return 2;
    }
    const RunHeader& header = recording->header;

    // A replay never touches the player's own data: it starts from the recorded settings.
    Checked<DataFolder> folder = asked.dataDir ? DataFolder::use(*asked.dataDir) : DataFolder::temporary();
    if (!folder) {
        err << "ironshift: " << folder.error() << '\n';
        return 2;
    }
    // A replay writes its recorded settings into the folder and rotates its log, so a folder a
    // playing copy holds is left alone, as by any other run. Held until the world has closed.
    Checked<DataFolderLock> lock = DataFolderLock::take(folder->path());
    if (!lock) {
        err << "ironshift: " << lock.error() << '\n';
        return 1;
    }
    AppOptions options = asked;
    options.seed = header.seed;
    options.ads = header.ads;
    // The window the run was played in, unless asked otherwise: the game reads the screen's size
    // from the recorded input, so only the picture changes.
    if (!options.sizeAsked) {
        options.width = header.width;
        options.height = header.height;
    }
    WorldConfig config = worldConfigFor(options, folder->path(), setup.registerGame);
    WorldBuilder built(config);
    if (built.scenes() == nullptr || built.scenes()->sceneIndex(header.scene) < 0) {
        err << "ironshift: " << file.string() << ": a recording of the scene \"" << header.scene << "\", which this game does not have\n";
        return 2;
    }
    if (built.settings()) {
        for (const auto& [key, value] : header.settings) built.settings()->setInt(key, value);
    }
    if (!built.loadScene(header.scene)) {
        err << "ironshift: the scene " << header.scene << " did not load\n";
        return 1;
    }
    if (header.demo && setup.startDemo) setup.startDemo(built.world());

    RunReplayer replayer(*recording, [&setup](World& world) { return digestOf(setup, world); }, options.check);
    built.setFrameTap(&replayer);
    RenderedRun run;
    if (options.mode == RunMode::Headless) {
        run.frames = built.runFrames(recording->frames);
    } else if (!runRendered(options, built, recording->frames, /*playerInput=*/false, run, err)) {
        return 2;
    }
    built.setFrameTap(nullptr);
    const std::string outcome = outcomeOf(setup, built.world());
    // As in a plain run: the scene's teardown comes before the summary.
    built.world().unloadScene();
    built.shutdown();

    out << "Replayed " << replayer.framesPlayed() << " of " << recording->frames << " frames of " << file.string() << " ("
        << runModeName(options.mode) << ")."
        << (run.displayLost  ? " The connection to the display was lost; the replay closed."
            : run.windowGone ? " The window was destroyed; the replay closed."
            : run.closed     ? " The window was closed."
                             : "")
        << '\n';
    out << "Outcome: " << outcome << '\n';
    reportPictures(run, out);
    if (const int signal = ShutdownSignals::received(); signal != 0) return 128 + signal;
    if (!options.check) {
        if (outcome != recording->outcome) out << "Recorded outcome: " << recording->outcome << '\n';
        return run.picturesFailed() ? 1 : 0;
    }
    if (replayer.difference()) {
        out << "Check: the replay differs from the recording at " << *replayer.difference() << '\n';
        return 1;
    }
    const bool complete = replayer.framesPlayed() >= recording->frames;
    if (complete && outcome != recording->outcome) {
        out << "Check: the outcome differs: \"" << recording->outcome << "\" in the recording, \"" << outcome << "\" in this replay\n";
        return 1;
    }
    out << "Check: " << replayer.digestsMatched() << " of " << recording->digests.size() << " digests match"
        << (complete ? ", and the outcome" : " so far (the replay stopped early)") << ".\n";
    return run.picturesFailed() ? 1 : 0;
}

}  // namespace iron
