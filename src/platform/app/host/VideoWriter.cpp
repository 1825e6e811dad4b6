/*
 * Turns the pictures of a run into a video file by sending their raw bytes through a pipe to a
 * spawned ffmpeg. The first add() calls start(), which picks the codec, finds the program, opens
 * the pipe and fixes the frame size; later pictures go down the same pipe. finish() closes the
 * pipe, which tells ffmpeg that its input is over, then waits for it and judges its exit status
 * and captured error text. Failures go through giveUp(), which stores the reason so that later
 * add() and finish() calls repeat it.
 */
#include "platform/app/host/VideoWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace iron {

namespace {

std::string lowerExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// Writes all of `size` bytes, going on after interrupted writes.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A pipe may take only part of a large frame, so the loop goes on from the first byte not
        // yet written.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A broken pipe (the encoder gave up) must be an error to report, not a signal that ends the run.
// Once a video has been started it stays ignored for the rest of the run: nothing else in the
// game writes to a pipe.
class IgnoreBrokenPipe {
public:
    IgnoreBrokenPipe() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &previous_);
    }
    ~IgnoreBrokenPipe() { sigaction(SIGPIPE, &previous_, nullptr); }
    IgnoreBrokenPipe(const IgnoreBrokenPipe&) = delete;
    IgnoreBrokenPipe& operator=(const IgnoreBrokenPipe&) = delete;

private:
    struct sigaction previous_ {};
};

}  // namespace

std::filesystem::path findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        // An empty entry, as in "/bin::/usr/bin", is skipped; shells would read it as the current
        // folder.
        if (dir.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / program;
        // A folder also passes X_OK when it can be searched, so one that happens to have the
        // program's name is ruled out separately.
        if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) return candidate;
    }
    return {};
}

std::optional<std::string> VideoWriter::codecFor(const std::filesystem::path& file) {
    const std::string ext = lowerExtension(file);
    if (ext == ".webm") return std::string("libvpx-vp9");
    if (ext == ".mp4") return std::string("libx264");
    return std::nullopt;
}

VideoWriter::VideoWriter(std::filesystem::path file) : file_(std::move(file)) {}

// The descriptors and the process id are taken over and left at -1 in `other`, so its destructor
// neither ends the encoder nor closes a descriptor now owned here.
VideoWriter::VideoWriter(VideoWriter&& other) noexcept
    : file_(std::move(other.file_)),
      pid_(std::exchange(other.pid_, -1)),
      pipe_(std::exchange(other.pipe_, -1)),
      errors_(std::exchange(other.errors_, -1)),
      width_(other.width_),
      height_(other.height_),
      frames_(other.frames_),
      failure_(std::move(other.failure_)),
      encoderMissing_(other.encoderMissing_),
      finished_(other.finished_) {}

VideoWriter::~VideoWriter() {
    // A writer dropped in mid-video still closes the pipe and waits for ffmpeg, which can then
    // complete the file; the result has nowhere to go.
    if (pid_ > 0 || pipe_ >= 0) (void)finish();
    if (errors_ >= 0) ::close(errors_);
}

Checked<void> VideoWriter::start(int width, int height) {
    const std::optional<std::string> codec = codecFor(file_);
    if (!codec) return fail("cannot write the video " + file_.string() + ": its name must end in .webm or .mp4");
    const std::filesystem::path ffmpeg = findOnPath("ffmpeg");
    if (ffmpeg.empty()) {
        encoderMissing_ = true;
        return {};
    }
    // Made here first, so a folder that cannot be written is told in our words, not ffmpeg's.
    const int probe = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (probe < 0) return fail("cannot write the video " + file_.string() + ": " + std::strerror(errno));
    ::close(probe);

    int fds[2];
    // O_CLOEXEC keeps the write end out of ffmpeg: if it held a copy itself, it would never see
    // the end of its input. The dup2 onto standard input below makes a descriptor that does
    // survive the exec.
    if (::pipe2(fds, O_CLOEXEC) != 0) return fail(std::string("cannot start ffmpeg: ") + std::strerror(errno));
    // yuv420p, which every player takes, needs even sizes: an odd edge loses its last row.
    std::vector<std::string> args = {
        ffmpeg.string(), "-hide_banner", "-loglevel", "error", "-xerror", "-y", "-f", "rawvideo", "-pix_fmt", "rgba",
        "-s", std::to_string(width) + "x" + std::to_string(height), "-r", std::to_string(kVideoRate), "-i", "pipe:0",
        "-vf", "vflip,crop=trunc(iw/2)*2:trunc(ih/2)*2:0:0", "-pix_fmt", "yuv420p", "-c:v", *codec};
    // Both sets favour encoding speed, since the run waits whenever the pipe is full. For VP9, a
    // bit rate of 0 makes -crf alone decide the quality.
    if (*codec == "libvpx-vp9") {
        for (const char* a : {"-deadline", "realtime", "-cpu-used", "8", "-row-mt", "1", "-b:v", "0", "-crf", "36"}) args.emplace_back(a);
    } else {
        for (const char* a : {"-preset", "veryfast", "-crf", "26", "-movflags", "+faststart"}) args.emplace_back(a);
    }
    args.push_back(file_.string());
    // These pointers reach into the strings of `args`, which must not change or go away before the
    // spawn. The list ends with a null pointer, as exec requires.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // In memory, not a pipe: nothing has to read it while the frames go in, and a full disk
    // cannot refuse it.
    errors_ = ::memfd_create("ffmpeg-errors", MFD_CLOEXEC);
    if (errors_ >= 0) posix_spawn_file_actions_adddup2(&actions, errors_, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    // posix_spawn returns the error number itself, so the message uses `spawned` and not errno.
    if (spawned != 0) {
        ::close(fds[1]);
        return fail(std::string("cannot start ffmpeg: ") + std::strerror(spawned));
    }
    // Set only once ffmpeg runs: after a failed start both stay -1, and abandon() has nothing to
    // close or wait for.
    pid_ = pid;
    pipe_ = fds[1];
    width_ = width;
    height_ = height;
    return {};
}

Checked<void> VideoWriter::giveUp(std::string reason) {
    failure_ = std::move(reason);
    abandon();
    return fail(failure_);
}

Checked<void> VideoWriter::add(const RgbaImage& image) {
    if (!failure_.empty()) return fail(failure_);
    // After finish() the pipe is -1 again, so without the finished_ test a late picture would
    // start a second ffmpeg and truncate the finished file.
    if (encoderMissing_ || finished_) return {};
    static IgnoreBrokenPipe ignoreBrokenPipe;
    if (pipe_ < 0) {
        if (Checked<void> started = start(image.width, image.height); !started) return giveUp(started.error());
        if (encoderMissing_) return {};
    }
    // Raw video has no frame headers: ffmpeg cuts the stream by byte count, so one picture of
    // another size would shift all that follow.
    if (image.width != width_ || image.height != height_) {
        return giveUp("the video " + file_.string() + " is " + std::to_string(width_) + "x" + std::to_string(height_) +
                      " and cannot take a frame of " + std::to_string(image.width) + "x" + std::to_string(image.height));
    }
    if (!writeAll(pipe_, image.pixels.data(), image.pixels.size())) {
        return giveUp("cannot write the video " + file_.string() + ": ffmpeg stopped taking frames (" +
                      std::strerror(errno) + ")");
    }
    ++frames_;
    return {};
}

void VideoWriter::abandon() {
    if (pipe_ >= 0) ::close(pipe_);
    // The pipe is closed before the wait, because ffmpeg reads until its input ends and waiting
    // first could block for good.
    pipe_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

Checked<void> VideoWriter::finish() {
    const bool already = finished_;
    finished_ = true;
    if (!failure_.empty()) return fail(failure_);
    if (already || encoderMissing_) return {};
    if (pipe_ < 0) return giveUp("the video " + file_.string() + " has no frames: the run drew none to keep");
    ::close(pipe_);
    pipe_ = -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // Read after the process has ended, when its error text is complete.
    const std::string said = encoderSaid();
    // Death by a signal is shown the way shells do it, as 128 plus the signal: SIGKILL (9) gives
    // 137.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !said.empty()) {
        return giveUp("ffmpeg could not write the video " + file_.string() + " (exit status " +
                      std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) +
                      (said.empty() ? std::string() : ": " + said) + ")");
    }
    return {};
}

std::string VideoWriter::encoderSaid() const {
    if (errors_ < 0) return {};
    char buffer[1024];
    // pread starts at offset 0 whatever the file position, which ffmpeg's writes have moved on
    // through the shared descriptor.
    const ssize_t n = ::pread(errors_, buffer, sizeof buffer, 0);
    if (n <= 0) return {};
    std::string_view text(buffer, static_cast<std::size_t>(n));
    // One line, long enough for a path and the reason after it.
    text = text.substr(0, std::min(text.find_first_of("\r\n"), std::size_t{400}));
    return std::string(text);
}

}  // namespace iron
