#include "platform/app/run/ReplayRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>

#include "platform/app/host/DataFolder.h"
#include "platform/app/host/DataFolderLock.h"
#include "platform/app/host/ShutdownSignals.h"
#include "platform/app/run/RenderedRun.h"
#include "platform/app/run/RunRecordingSetup.h"
#include "platform/replay/RunFile.h"
#include "platform/replay/RunReplayer.h"

namespace iron {

namespace {

// The largest recording the game writes (those stop at their cap, the end record included).
constexpr std::uint64_t kLargestRecording = kAskedRunCap;

// What kind of thing `mode` is, for a refusal.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The recording in `file`, or the one line that says why not. Only a regular file is read, and
// never more of it than a recording can hold, whatever its size says (it may grow meanwhile).
Checked<RunRecording> readRecording(const std::filesystem::path& file) {
    // O_NONBLOCK: a FIFO would otherwise hold the open until a writer came.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail("cannot read the recording " + file.string() + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string kind = ::fstat(fd, &st) == 0 ? kindOf(st.st_mode) : std::strerror(errno);
        ::close(fd);
        return fail(file.string() + " is " + kind + ", not a recording");
    }
    if (static_cast<std::uint64_t>(st.st_size) > kLargestRecording) {
        ::close(fd);
        return fail(file.string() + ": larger than any recording of this game (at most " + std::to_string(kLargestRecording >> 20) +
                    " MB)");
    }
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    char probe = 0;
    while (true) {
        // One byte past what the size said tells a file that grew.
        char* into = got < bytes.size() ? bytes.data() + got : &probe;
        const std::size_t want = got < bytes.size() ? bytes.size() - got : 1;
        const ssize_t n = ::read(fd, into, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return fail("cannot read the recording " + file.string() + ": " + std::strerror(error));
        }
        if (n == 0) break;
        if (into == &probe) {
            ::close(fd);
            return fail(file.string() + ": it grew while it was read; replay it once it is complete");
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    Checked<RunRecording> read = decodeRun(bytes);
    if (!read) return fail(file.string() + ": " + read.error());
    return read;
}

// A settings file (or what is left of one) is a player's progress.
bool holdsSaves(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const char* name : {"settings.db", "settings.db-wal", "settings.db-journal"}) {
        if (std::filesystem::symlink_status(dir / name, ec).type() != std::filesystem::file_type::not_found) return true;
    }
    return false;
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

    // A replay never touches the player's own data: it starts from the recorded settings, in a
    // folder of its own; one given by --data-dir must hold no saves for it to write over.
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
    if (asked.dataDir && holdsSaves(folder->path())) {
        err << "ironshift: the data folder " << folder->path().string()
            << " holds saved progress, which a replay would replace with the recording's; give --replay an empty folder, or leave "
               "out --data-dir\n";
        return 2;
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
    // Into the store before anything reads it, as they stood when the run began.
    config.startSettings = header.settings;
    WorldBuilder built(config);
    if (built.scenes() == nullptr || built.scenes()->sceneIndex(header.scene) < 0) {
        err << "ironshift: " << file.string() << ": a recording of the scene \"" << header.scene << "\", which this game does not have\n";
        return 2;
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
