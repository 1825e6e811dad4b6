/*
 * Reads a recorded run from disk, plays it back and reports how it ended. readRecording turns a
 * path into a decoded recording and refuses anything but a regular file within the size cap.
 * playRecording loads the recorded scene, taps the frames with a RunReplayer, lets playFrames
 * drive the world, then reads the outcome and ends the session before it prints. With --check a
 * difference gives status 1; without it a differing outcome is only mentioned.
 */
#include "platform/app/run/ReplayRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>

#include "platform/app/host/ShutdownSignals.h"
#include "platform/app/run/RenderedRun.h"
#include "platform/app/run/RunRecordingSetup.h"
#include "platform/app/run/RunSession.h"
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

}  // namespace

Checked<RunRecording> readRecording(const std::filesystem::path& file) {
    // O_NONBLOCK: a FIFO would otherwise hold the open until a writer came.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail("cannot read the recording " + file.string() + ": " + std::strerror(errno));
    struct stat st {};
    // The type is checked on the open descriptor, not on the path, so the file that was checked is
    // the one that gets read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string kind = ::fstat(fd, &st) == 0 ? kindOf(st.st_mode) : std::strerror(errno);
        ::close(fd);
        return fail(file.string() + " is " + kind + ", not a recording");
    }
    // Tested before the buffer is allocated, so an oversized file costs no memory. The limit is 64
    // << 20 bytes; shifting it back by 20 prints 64.
    if (static_cast<std::uint64_t>(st.st_size) > kLargestRecording) {
        ::close(fd);
        return fail(file.string() + ": larger than any recording of this game (at most " + std::to_string(kLargestRecording >> 20) +
                    " MB)");
    }
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    char probe = 0;
    // For a 10-byte file the reads fill bytes 0 to 9, then one more asks for a single byte into
    // probe: 0 means the end, 1 means the file grew. An empty file goes to the probe at once, and
    // a short read just goes round again.
    while (true) {
        // One byte past what the size said tells a file that grew.
        char* into = got < bytes.size() ? bytes.data() + got : &probe;
        const std::size_t want = got < bytes.size() ? bytes.size() - got : 1;
        const ssize_t n = ::read(fd, into, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, since close may overwrite errno.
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
    // A file that shrank meanwhile ends with got below the size; the zero bytes left over are cut
    // off, so decodeRun sees only what was read.
    bytes.resize(got);
    Checked<RunRecording> read = decodeRun(bytes);
    if (!read) return fail(file.string() + ": " + read.error());
    return read;
}

int playRecording(RunSession& session, const AppOptions& options, const RunRecording& recording, const AppSetup& setup,
                  std::ostream& out, std::ostream& err) {
    const std::filesystem::path& file = *options.replay;
    const RunHeader& header = recording.header;
    WorldBuilder& built = session.built();
    // An unknown scene is the recording's mismatch and gives 2; a known scene that fails to load
    // gives 1.
    if (built.scenes() == nullptr || built.scenes()->sceneIndex(header.scene) < 0) {
        err << "ironshift: " << file.string() << ": a recording of the scene \"" << header.scene << "\", which this game does not have\n";
        return 2;
    }
    if (!built.loadScene(header.scene)) {
        err << "ironshift: the scene " << header.scene << " did not load\n";
        return 1;
    }
    if (header.demo && setup.startDemo) setup.startDemo(built.world());

    // The digest goes through digestOf, as it does in startRecording, so both sides are computed
    // the same way.
    RunReplayer replayer(recording, [&setup](World& world) { return digestOf(setup, world); }, options.check);
    built.setFrameTap(&replayer);
    RenderedRun run;
    if (!playFrames(options, built, recording.frames, /*playerInput=*/false, run, err)) return 2;
    // Taken before end(), which unloads the scene: when the game gives no outcome, outcomeOf names
    // the active scene.
    const std::string outcome = outcomeOf(setup, built.world());
    session.end();

    out << "Replayed " << replayer.framesPlayed() << " of " << recording.frames << " frames of " << file.string() << " ("
        << runModeName(options.mode) << ")."
        << (run.displayLost  ? " The connection to the display was lost; the replay closed."
            : run.windowGone ? " The window was destroyed; the replay closed."
            : run.closed     ? " The window was closed."
                             : "")
        << '\n';
    out << "Outcome: " << outcome << '\n';
    reportPictures(run, out);
    // A signal outranks the verdict of the check: signal 15 gives 143.
    if (const int signal = ShutdownSignals::received(); signal != 0) return 128 + signal;
    if (!options.check) {
        if (outcome != recording.outcome) out << "Recorded outcome: " << recording.outcome << '\n';
        return run.picturesFailed() ? 1 : 0;
    }
    if (replayer.difference()) {
        out << "Check: the replay differs from the recording at " << *replayer.difference() << '\n';
        return 1;
    }
    // A replay stopped at 300 of 500 frames has not reached the recorded ending, so its outcome is
    // not compared.
    const bool complete = replayer.framesPlayed() >= recording.frames;
    if (complete && outcome != recording.outcome) {
        out << "Check: the outcome differs: \"" << recording.outcome << "\" in the recording, \"" << outcome << "\" in this replay\n";
        return 1;
    }
    out << "Check: " << replayer.digestsMatched() << " of " << recording.digests.size() << " digests match"
        << (complete ? ", and the outcome" : " so far (the replay stopped early)") << ".\n";
    return run.picturesFailed() ? 1 : 0;
}

}  // namespace iron
